// Fonts and text measuring on SDL_ttf.
#include <gtest/gtest.h>

#include "engine/headless/Headless.h"
#include "engine/sdl/Canvas.h"
#include "engine/sdl/Fonts.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// Measures strings through a fixture whose members build on one another: the libraries are
// declared first, the fonts are created over a temporary resource folder, and the measurer works
// through those fonts. SetUp stops a test when the libraries failed to start and skips it when the
// fallback font file is absent.
class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(libs.ok()) << libs.error();
        if (!fs::exists(kFallbackFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    SdlLibraries libs{0};
    TempDir resources{"medplay-fonts"};
    Fonts fonts{resources.path()};
    SdlTextMeasurer measure{fonts};
};

TEST_F(TextTest, OneLineIsAsTallAsTheFontAndWrappedTextAsWideAsItsWrap) {
    const Vec2 line = measure.measure("Hello there", "", 30, 0);
    EXPECT_GT(line.x, 100);
    EXPECT_DOUBLE_EQ(line.y, fonts.lineHeight("", 30));
    const std::string longText = "a rather long sentence that cannot fit on one line of this width";
    const Vec2 wrapped = measure.measure(longText, "", 30, 300);
    EXPECT_DOUBLE_EQ(wrapped.x, 300);
    EXPECT_GE(wrapped.y, 3 * line.y);
    // With a wrap of 0 only the newline breaks the text, so two words take two lines; an empty
    // string still counts as one.
    const Vec2 twoLines = measure.measure("one\ntwo", "", 30, 0);
    EXPECT_DOUBLE_EQ(twoLines.y, 2 * line.y);
    EXPECT_DOUBLE_EQ(measure.measure("", "", 30, 0).y, line.y);
}

TEST_F(TextTest, NamedFontsComeFromTheResourceFolderElseDejaVuSans) {
    fs::create_directories(resources.path() / "Fonts");
    fs::copy_file(fs::path(kFallbackFont).parent_path() / "DejaVuSansMono.ttf",
                  resources.path() / "Fonts" / "Mono.ttf");
    const Vec2 sans = measure.measure("iiiiii", "", 30, 0);
    EXPECT_EQ(fonts.resolve("Helvetica"), fs::path(kFallbackFont));
    EXPECT_DOUBLE_EQ(measure.measure("iiiiii", "Helvetica", 30, 0).x, sans.x);
    // A name with .. in it measures like the fallback, so it does not reach the copied font.
    EXPECT_DOUBLE_EQ(measure.measure("iiiiii", "../Fonts/Mono.ttf", 30, 0).x, sans.x);
    const Vec2 mono = measure.measure("iiiiii", "Fonts/Mono", 30, 0);
    EXPECT_GT(mono.x, sans.x) << "a monospaced i is wider";
    // Found although the copy is called Mono.ttf, so this name is not served by the resource
    // folder.
    EXPECT_DOUBLE_EQ(measure.measure("iiiiii", "DejaVuSansMono", 30, 0).x, mono.x);
}

}  // namespace
}  // namespace engine::sdl
