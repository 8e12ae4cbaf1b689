/*
 * Checks the language-dependent lookups against a temporary program folder. The tests cover how
 * the current language maps to a panel code and how a help file is chosen from the help folder: by
 * a language tag before the .hlp extension, matched without regard to case, ignoring folders, and
 * picked the same way every time.
 */
#include "TempProgramFolder.h"

#include <utility>

using LanguageAndHelpTest = TempProgramFolder;

// Comparison is exact and case-sensitive, so "en" and "ENG" fall to 0 like an unknown or empty
// code. EN and DE share 1.
TEST_F(LanguageAndHelpTest, PanelLanguageCodeComparesExactly) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"RU", 0}, {"EN", 1}, {"DE", 1}, {"TR", 2}, {"FR", 0}, {"en", 0}, {"tr", 0}, {"ENG", 0},
    };
    for (const auto& [language, code] : cases) {
        Mui::SetCurrentLanguage(language);
        EXPECT_EQ(Mui::PanelLanguageCode(), code) << '"' << language << '"';
    }
}

TEST_F(LanguageAndHelpTest, FindsTheHelpFileOfTheCurrentLanguage) {
    WriteFile("help/KelmoR_RU.hlp", "");
    WriteFile("help/KelmoR_EN.hlp", "");
    // These files must be ignored: one has the tag at the front and a .txt extension, the other
    // has no tag at all.
    WriteFile("help/RU_notes.txt", "");
    WriteFile("help/null.htm", "");

    Mui::SetCurrentLanguage("EN");
    EXPECT_EQ(Mui::FindHelpFile(), "KelmoR_EN.hlp");
    Mui::SetCurrentLanguage("RU");
    EXPECT_EQ(Mui::FindHelpFile(), "KelmoR_RU.hlp");
    Mui::SetCurrentLanguage("");
    EXPECT_EQ(Mui::FindHelpFile(), "KelmoR_RU.hlp") << "no language: \"ru\", matched regardless of case";
    Mui::SetCurrentLanguage("DE");
    EXPECT_EQ(Mui::FindHelpFile(), "");
}

TEST_F(LanguageAndHelpTest, HelpLookupIgnoresFoldersAndNeedsTheLanguageBeforeTheExtension) {
    std::filesystem::create_directories(root_ / "help" / "RU.hlp");
    WriteFile("help/Manual.hlp.RU", "");
    Mui::SetCurrentLanguage("RU");
    EXPECT_EQ(Mui::FindHelpFile(), "");
}

// b_RU.hlp is written first, yet a_RU.hlp is returned, so the order in which files are created
// does not decide the pick.
TEST_F(LanguageAndHelpTest, TwoMatchingHelpFilesGiveTheSameOneEveryTime) {
    WriteFile("help/b_RU.hlp", "");
    WriteFile("help/a_RU.hlp", "");
    Mui::SetCurrentLanguage("RU");
    EXPECT_EQ(Mui::FindHelpFile(), "a_RU.hlp");
}

TEST_F(LanguageAndHelpTest, MissingHelpFolderGivesNoFile) {
    std::filesystem::remove_all(root_ / "help");
    Mui::SetCurrentLanguage("RU");
    EXPECT_EQ(Mui::FindHelpFile(), "");
}

TEST_F(LanguageAndHelpTest, LanguageIsReadAfreshAtEachLookup) {
    WriteFile("help/x_TR.hlp", "");
    Mui::SetCurrentLanguage("RU");
    EXPECT_EQ(Mui::FindHelpFile(), "");
    Mui::SetCurrentLanguage("TR");
    EXPECT_EQ(Mui::FindHelpFile(), "x_TR.hlp");
}
