// Walks the shipped catalogues against the table of messages the program uses,
// so a translation whose placeholders do not fit the values passed fails here.

#include "messages/MessageSignatures.h"
#include "messages/Mui.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Points the program folder at the source tree, then loads the catalogue of the parameter's
// language. TearDown puts the folder back but does not reload the earlier messages.
class ShippedCatalogue : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        savedFolder_ = Mui::ProgramFolder();
        Mui::SetProgramFolder(KELMO_SOURCE_DIR "/");
        Mui::LoadMessages(GetParam());
    }
    void TearDown() override { Mui::SetProgramFolder(savedFolder_); }

private:
    std::string savedFolder_;
};

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. For example,
// "Кельмо" is 12 bytes but 6 characters.
size_t CountCharacters(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

TEST(MessageSignatureTable, NumbersAreUniqueAndInRange) {
    std::set<int> seen;
    for (const Mui::MessageSignature& row : Mui::MessageSignatures()) {
        EXPECT_GE(row.number, 1);
        EXPECT_LE(row.number, 1000);
        EXPECT_TRUE(seen.insert(row.number).second) << "listed twice: " << row.number;
    }
}

TEST_P(ShippedCatalogue, EveryUsedMessageExistsWithMatchingPlaceholders) {
    for (const Mui::MessageSignature& row : Mui::MessageSignatures()) {
        const std::string text = Mui::MessageText(row.number);
        EXPECT_FALSE(text.empty()) << "message " << row.number << " is missing";
        EXPECT_TRUE(Mui::FormatMatches(text, row.signature))
            << "message " << row.number << " \"" << text << "\" does not fit \"" << row.signature << '"';
    }
}

// This is the reverse of the previous test. Any non-empty text between 1 and 1000 must also appear
// in the signature table.
TEST_P(ShippedCatalogue, HoldsNoMessagesTheProgramDoesNotKnow) {
    std::set<int> listed;
    for (const Mui::MessageSignature& row : Mui::MessageSignatures())
        listed.insert(row.number);
    for (int number = 1; number <= 1000; ++number) {
        if (!Mui::MessageText(number).empty()) {
            EXPECT_TRUE(listed.count(number)) << "message " << number << " has no row in the signature table";
        }
    }
}

// 56 names plus "custom" end in 57 slashes, because every part, the last one included, is ended by
// '/'.
TEST_P(ShippedCatalogue, TextsThatCodeTakesApartHaveTheirShape) {
    // The partition names are split at "/": 56 predefined names and "custom".
    const std::string names = Mui::MessageText(275);
    size_t parts = 0;
    for (char c : names)
        parts += c == '/';
    EXPECT_EQ(parts, 57u);
    EXPECT_EQ(names.back(), '/');
    // Scheduler owners are parsed at the first ':'.
    EXPECT_EQ(Mui::MessageText(395).back(), ':');
    EXPECT_EQ(Mui::MessageText(398).back(), ':');
    EXPECT_NE(Mui::MessageText(395), Mui::MessageText(398));
    // One letter per partition kind is picked from this text by position.
    EXPECT_GE(CountCharacters(Mui::MessageText(291)), 4u);
    // The source filters match a prefix of these three-letter-or-longer texts.
    EXPECT_GE(CountCharacters(Mui::MessageText(169)), 3u);
    EXPECT_GE(CountCharacters(Mui::MessageText(198)), 3u);
    EXPECT_EQ(Mui::MessageText(3), "Kelmo-R");
}

TEST_P(ShippedCatalogue, DeviceLineFormats) {
    // Both catalogues must format message 1 as its two arguments joined by a single space.
    EXPECT_EQ(Mui::FormatMessage(1, {std::string("QVM"), std::string("ev1.8.0")}), "QVM ev1.8.0");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedCatalogue, ::testing::Values("RU", "EN"));

// This test has no fixture, so it saves and restores the program folder itself. It compares only
// which numbers are present, not the texts.
TEST(ShippedCatalogues, RussianAndEnglishCarryTheSameNumbers) {
    const std::string saved = Mui::ProgramFolder();
    Mui::SetProgramFolder(KELMO_SOURCE_DIR "/");
    std::set<int> russian;
    Mui::LoadMessages("RU");
    for (int number = 1; number <= 1000; ++number)
        if (!Mui::MessageText(number).empty())
            russian.insert(number);
    std::set<int> english;
    Mui::LoadMessages("EN");
    for (int number = 1; number <= 1000; ++number)
        if (!Mui::MessageText(number).empty())
            english.insert(number);
    Mui::SetProgramFolder(saved);
    EXPECT_EQ(russian, english);
}
