#include "store/ini_document.h"
#include "store/profile_edit.h"
#include "support/store/store_fixture.h"

namespace nettal::test {
namespace {

using ProfileRewriteTest = StoreFixture;

// The rewritten file is the parsed file with the same edits applied.
TEST_F(ProfileRewriteTest, GivesWhatTheEditsGiveOnTheParsedFile)
{
    const QByteArray before = "; kept\r\n[Settings]\r\nA=1\r\n\r\n[12.03.2024|10:00:00]\nSent=5\n";
    writeIni(before);
    const std::vector<ProfileEdit> edits = {
        {ProfileEdit::Kind::SetValue, "settings", "a", "2", {}},
        {ProfileEdit::Kind::ReplaceSection, "13.03.2024|10:00:00", {}, {}, {"Sent=6", "Rcvd=7"}},
        {ProfileEdit::Kind::RemoveKey, "12.03.2024|10:00:00", "Sent", {}, {}},
    };
    IniDocument model = IniDocument::parse(before);
    for (const ProfileEdit& edit : edits)
        ApplyProfileEdit(model, edit);
    QString error;
    ASSERT_TRUE(RewriteProfile(iniPath(), edits, &error)) << error.toStdString();
    EXPECT_EQ(readIni(), model.serialize());
}

} // namespace
} // namespace nettal::test
