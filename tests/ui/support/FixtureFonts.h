#pragma once
// A small, known font set for the font list tests, in place of whatever the machine has:
// Liberation Sans as it is, Liberation Serif renamed "beta Serif", Liberation Mono renamed
// "Default", and the hand-made bitmap family "Bitmap Test". Call before the QApplication is made,
// as fontconfig reads its configuration once.

namespace quillon::test {

void UseFixtureFonts();

}  // namespace quillon::test
