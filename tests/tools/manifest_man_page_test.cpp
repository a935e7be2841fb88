// The manifest's man page describes exactly the fields that mksaver takes: a key added
// to the package's table, or one taken out, shows here until the page follows.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "package/package_keys.h"

namespace saver::keys {
namespace {

// The names in the tags of the page's FIELDS section: ".B Name" or
// ".BR Name ", " Other ", " ...".
std::set<std::string> DescribedFields() {
    std::ifstream in(std::string(MAN_DIR) + "/saver-manifest.5");
    EXPECT_TRUE(in) << "no man page in " << MAN_DIR;
    std::set<std::string> names;
    std::string line;
    bool inFields = false, tagNext = false;
    while (std::getline(in, line)) {
        if (line.rfind(".SH ", 0) == 0) inFields = line == ".SH FIELDS";
        if (!inFields) continue;
        if (line == ".TP") {
            tagNext = true;
            continue;
        }
        if (!tagNext) continue;
        tagNext = false;
        std::string tag = line.substr(line.find(' ') + 1);
        for (size_t comma; (comma = tag.find(" \", \" ")) != std::string::npos;) tag.replace(comma, 6, " ");
        std::istringstream words(tag);
        for (std::string word; words >> word;) names.insert(word);
    }
    return names;
}

TEST(ManifestManPage, DescribesEveryFieldAndNoOther) {
    std::set<std::string> taken;
    for (const Group group : {Group::Globals, Group::Startup, Group::Dialog, Group::Background, Group::Logo,
                              Group::Picture, Group::Track, Group::Video})
        for (const Key* key : SettingsOf(group))
            if (key->kind != Kind::Count) taken.insert(key->Field());
    const std::set<std::string> described = DescribedFields();
    for (const std::string& field : taken) EXPECT_EQ(described.count(field), 1u) << field << " is not described";
    for (const std::string& field : described) EXPECT_EQ(taken.count(field), 1u) << field << " is no field";
}

}  // namespace
}  // namespace saver::keys
