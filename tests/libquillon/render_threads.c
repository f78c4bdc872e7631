/* Renders option strings from many threads at once through one renderer of the installed
 * library, and writes each GIF to OUTDIR/N.gif (N the string's line number, from 1).
 * Usage: render_threads OPTIONS_FILE OUTDIR THREADS
 * The options file holds one option string a line. Exits 1 when a call fails otherwise than with
 * the option error that an error image stands for. */
#include <quillon/quillon.h>

#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MaxStrings = 64, MaxThreads = 64 };

static char* strings[MaxStrings];
static int count;
static const char* outdir;
static quillon_renderer* renderer;
static atomic_int next;
static atomic_int failures;
static pthread_barrier_t start;

static void Save(int index, const unsigned char* data, size_t size) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%d.gif", outdir, index + 1);
    FILE* file = fopen(path, "wb");
    if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        fprintf(stderr, "cannot write %s\n", path);
        atomic_fetch_add(&failures, 1);
    }
}

static void* Work(void* unused) {
    (void)unused;
    pthread_barrier_wait(&start);
    for (int i; (i = atomic_fetch_add(&next, 1)) < count;) {
        quillon_result* result = NULL;
        const quillon_status status = quillon_render(renderer, strings[i], NULL, 0, &result);
        size_t size = 0;
        const unsigned char* data = quillon_result_data(result, &size);
        if ((status != QUILLON_OK && status != QUILLON_ERROR_OPTION) || data == NULL) {
            fprintf(stderr, "line %d: %s: %s\n", i + 1, quillon_status_text(status), quillon_result_message(result));
            atomic_fetch_add(&failures, 1);
        } else {
            Save(i, data, size);
        }
        quillon_result_free(result);
    }
    return NULL;
}

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    FILE* file = fopen(argv[1], "r");
    if (!file) return 2;
    char line[8192];
    while (count < MaxStrings && fgets(line, sizeof line, file)) {
        line[strcspn(line, "\n")] = '\0';
        strings[count++] = strdup(line);
    }
    fclose(file);
    outdir = argv[2];
    int threads = atoi(argv[3]);
    if (threads < 1 || threads > MaxThreads) return 2;

    if (strcmp(quillon_version(), QUILLON_VERSION_STRING) != 0 || quillon_version_number() != QUILLON_VERSION_NUMBER) {
        fprintf(stderr, "library %s, header %s\n", quillon_version(), QUILLON_VERSION_STRING);
        return 1;
    }
    const char* message = NULL;
    if (quillon_renderer_new(NULL, &renderer, &message) != QUILLON_OK) {
        fprintf(stderr, "no renderer: %s\n", message);
        return 1;
    }
    pthread_t ids[MaxThreads];
    pthread_barrier_init(&start, NULL, (unsigned)threads);
    for (int t = 0; t < threads; ++t) pthread_create(&ids[t], NULL, Work, NULL);
    for (int t = 0; t < threads; ++t) pthread_join(ids[t], NULL);
    pthread_barrier_destroy(&start);
    quillon_renderer_free(renderer);
    for (int i = 0; i < count; ++i) free(strings[i]);
    return atomic_load(&failures) == 0 ? 0 : 1;
}
