/*
 * Writes small message catalogues into a temporary program folder and loads them with
 * LoadMessages. The tests pin down which numbers are kept, how XML comments, entities, CDATA and
 * duplicates are read, how the language chooses the file, and that a bad catalogue throws
 * MessageCatalogueError while the previously loaded table stays in place.
 */
#include "TempProgramFolder.h"

using MessageCatalogueTest = TempProgramFolder;

TEST_F(MessageCatalogueTest, LooksUpOnlyNumbersOneToThousand) {
    WriteCatalogue("RU", "<message number=\"1\">first</message>\n"
                         "<message number=\"0\">zero</message>\n"
                         "<message number=\"1001\">beyond</message>\n"
                         "<message number=\"-5\">negative</message>\n"
                         "<message number=\"1000\">last</message>\n");
    Mui::LoadMessages("RU");
    EXPECT_EQ(Mui::MessageText(1), "first");
    EXPECT_EQ(Mui::MessageText(1000), "last");
    // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    for (int number : {0, -5, 1001, 99999, -2147483647 - 1})
        EXPECT_EQ(Mui::MessageText(number), "") << number;
    EXPECT_EQ(Mui::MessageText(2), "") << "entries no element carries stay empty";
}

TEST_F(MessageCatalogueTest, SkipsCommentsAndLetsTheLaterDuplicateWin) {
    WriteCatalogue("RU", "<!-- header -->\n"
                         "<message number=\"7\">old</message>\n"
                         "<!-- between -->\n"
                         "<message number=\" 7 \">new &amp; better &lt;ok&gt;</message>\n"
                         "<message number=\"8\"><![CDATA[50% <raw>]]></message>\n");
    Mui::LoadMessages("RU");
    EXPECT_EQ(Mui::MessageText(7), "new & better <ok>");
    EXPECT_EQ(Mui::MessageText(8), "50% <raw>");
}

TEST_F(MessageCatalogueTest, ElementWithNestedMarkupGivesEmptyTextAndLoadingGoesOn) {
    WriteCatalogue("RU", "<message number=\"4\">a<b>bold</b>c</message>\n"
                         "<message number=\"5\">after</message>\n");
    Mui::LoadMessages("RU");
    EXPECT_EQ(Mui::MessageText(4), "");
    EXPECT_EQ(Mui::MessageText(5), "after");
}

TEST_F(MessageCatalogueTest, KeepsCyrillicTextAsUtf8) {
    WriteCatalogue("RU", "<message number=\"3\">Кельмо-Р</message>\n");
    Mui::LoadMessages("RU");
    EXPECT_EQ(Mui::MessageText(3), "Кельмо-Р");
}

// An empty language falls back to the current language, and to RU when there is no current
// language.
TEST_F(MessageCatalogueTest, LanguageChoosesTheFile) {
    WriteCatalogue("RU", "<message number=\"3\">ru</message>\n");
    WriteCatalogue("EN", "<message number=\"3\">en</message>\n");

    Mui::LoadMessages("EN");
    EXPECT_EQ(Mui::MessageText(3), "en");

    Mui::SetCurrentLanguage("");
    Mui::LoadMessages("");
    EXPECT_EQ(Mui::MessageText(3), "ru") << "empty language and no current language loads RU";

    Mui::SetCurrentLanguage("EN");
    Mui::LoadMessages("");
    EXPECT_EQ(Mui::MessageText(3), "en") << "empty language falls back to the current language";
}

TEST_F(MessageCatalogueTest, ProgramFolderWithXmlInItsNameStillFindsTheCatalogue) {
    const std::filesystem::path odd = root_ / "tools.xml" / "bin";
    std::filesystem::create_directories(odd / "drv_base");
    // The folder name holds ".xml", so finding the catalogue must not depend on where ".xml" first
    // occurs in the path.
    std::ofstream(odd / "drv_base" / "Messages.RU.xml") << "<m><message number=\"2\">ok</message></m>";
    Mui::SetProgramFolder(odd.string()); // no trailing slash: one is added
    Mui::LoadMessages("RU");
    EXPECT_EQ(Mui::MessageText(2), "ok");
}

struct BadCatalogue {
    const char* name;
    // When content is null, no RU file is written, and loading must fail with "not found".
    const char* content; // nullptr: no file at all
    const char* expectedInError;
};

// Makes gtest print only the case name for a failing parameter, not its raw fields.
void PrintTo(const BadCatalogue& c, std::ostream* out) { *out << c.name; }

class BadCatalogueTest : public TempProgramFolder, public ::testing::WithParamInterface<BadCatalogue> {};

// EN is loaded first so that each failing RU load can be checked to leave message 3 as "previous".
TEST_P(BadCatalogueTest, ThrowsNamingTheFileAndKeepsThePreviousTable) {
    WriteCatalogue("EN", "<message number=\"3\">previous</message>\n");
    Mui::LoadMessages("EN");
    if (GetParam().content != nullptr)
        WriteFile("drv_base/Messages.RU.xml", GetParam().content);
    try {
        Mui::LoadMessages("RU");
        FAIL() << "no error for " << GetParam().name;
    } catch (const Mui::MessageCatalogueError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Messages.RU.xml"), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().expectedInError), std::string::npos) << text;
    }
    EXPECT_EQ(Mui::MessageText(3), "previous");
}

// Each case name becomes the test name suffix, which is why the names use underscores and no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogueTest,
    ::testing::Values(
        BadCatalogue{"missing", nullptr, "not found"},
        BadCatalogue{"empty", "", "malformed"},
        BadCatalogue{"unclosed", "<messages><message number=\"3\">x</messages>", "malformed"},
        BadCatalogue{"no_number", "<messages><message>x</message></messages>", "number"},
        BadCatalogue{"text_number", "<messages><message number=\"three\">x</message></messages>", "number"},
        BadCatalogue{"trailing_junk", "<messages><message number=\"3x\">x</message></messages>", "number"},
        BadCatalogue{"empty_number", "<messages><message number=\"\">x</message></messages>", "number"},
        BadCatalogue{"overflow", "<messages><message number=\"99999999999999999999\">x</message></messages>",
                     "number"},
        BadCatalogue{"stray_text", "<messages>oops<message number=\"3\">x</message></messages>", "text"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of these codes must throw, even though a valid RU catalogue exists in the folder.
TEST_F(MessageCatalogueTest, RejectsLanguageCodesThatAreNotPlainTags) {
    WriteCatalogue("RU", "<message number=\"3\">ru</message>\n");
    for (const char* code : {"../RU", "RU/..", "R U", "*"})
        EXPECT_THROW(Mui::LoadMessages(code), Mui::MessageCatalogueError) << code;
}
