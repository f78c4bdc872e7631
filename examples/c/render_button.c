/* Makes a button GIF with libquillon: once into memory, once into a file.
 * Build: cc render_button.c $(pkg-config --cflags --libs quillon) -o render_button
 * Run:   ./render_button 'Hello' hello.gif */
#include <quillon/quillon.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s TEXT OUTPUT.gif\n", argv[0]);
        return 2;
    }
    const char* message = NULL;
    quillon_renderer* renderer = NULL;
    if (quillon_renderer_new(NULL, &renderer, &message) != QUILLON_OK) {
        fprintf(stderr, "render_button: %s\n", message);
        return 1;
    }

    /* The text goes as a line of its own: it may hold apostrophes, which an option value cannot. */
    const char* options = "colr='navy' back='$E0E0FF' butn='true' bbrd='3' size='14'";
    const char* lines[] = {argv[1]};
    quillon_result* result = NULL;
    quillon_status status = quillon_render(renderer, options, lines, 1, &result);
    if (status != QUILLON_OK) {
        fprintf(stderr, "render_button: %s (%s)\n", quillon_result_message(result), quillon_status_text(status));
        quillon_result_free(result);
        quillon_renderer_free(renderer);
        return 1;
    }
    size_t size = 0;
    const unsigned char* gif = quillon_result_data(result, &size);
    printf("%zu bytes in memory, starting %.6s\n", size, (const char*)gif);
    for (size_t i = 0; i < quillon_result_warning_count(result); ++i)
        fprintf(stderr, "render_button: warning: %s\n", quillon_result_warning(result, i));
    quillon_result_free(result);

    /* The same GIF into a file: it appears only once it is complete. */
    status = quillon_render_file(renderer, options, lines, 1, argv[2], &result);
    if (status != QUILLON_OK) fprintf(stderr, "render_button: %s\n", quillon_result_message(result));
    else printf("wrote %s\n", argv[2]);
    quillon_result_free(result);
    quillon_renderer_free(renderer);
    return status == QUILLON_OK ? 0 : 1;
}
