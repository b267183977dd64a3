#include "Base/AttributeReader.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace gloamery;

namespace {

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

} // namespace

// One reader, three ways of reporting: what each says about the same element.
TEST(AttributeReader, EachKindOfReaderSaysItsOwnProblems)
{
    XmlReader doc;
    doc.parse("<item name='lamp' x='12px' hiden='true'/>");
    XmlElement* e = doc.RootElement();
    const struct {
        AttributeReader::Reporting reporting;
        int badNumbers, unknown, missing;
    } cases[] = {{AttributeReader::WorldElement, 1, 1, 0},
                 {AttributeReader::SettingsFile, 0, 0, 1},
                 {AttributeReader::Quiet, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reporting));
        int x = -1, y = -1;
        std::string log = logged([&] {
            AttributeReader reader(e, "Item::read()", c.reporting);
            EXPECT_TRUE(reader.readInt("x", x));
            EXPECT_FALSE(reader.readInt("y", y));
            reader.reportUnknown();
        });
        // Leniently read whatever says what.
        EXPECT_EQ(x, 12);
        EXPECT_EQ(y, -1);
        EXPECT_EQ(count(log, "Item::read() : Attribute 'x' is not a number: '12px', read as 12."), c.badNumbers);
        EXPECT_EQ(count(log, "Item::read() : Unknown attribute 'hiden' ignored."), c.unknown);
        EXPECT_EQ(count(log, "Item::read() : Attribute 'y' not found. Using default values."), c.missing);
        // Asked for and never asked for, only "name" and "hiden" were left.
        EXPECT_EQ(count(log, "Unknown attribute 'name'"), c.unknown);
    }
}

// Code handed only the element reads through the element's reader: the
// names it asks for are known, its numbers reported under the given name.
TEST(AttributeReader, TheElementsReaderIsFoundThroughTheElement)
{
    XmlReader doc;
    doc.parse("<actSetVariable variable='v' value='seven' extra='1'/>");
    XmlElement* e = doc.RootElement();
    std::string log = logged([&] {
        AttributeReader reader(e, "Action::read()");
        reader.reportNumbersAs(e->Value());
        reader.reportUnknownWhenDone();
        EXPECT_EQ(&AttributeReader::on(e), &reader);
        int value = -1;
        EXPECT_STREQ(AttributeReader::on(e).text("variable"), "v");
        EXPECT_TRUE(AttributeReader::on(e).readInt("value", value));
        EXPECT_EQ(value, 0);
    });
    EXPECT_EQ(count(log, "actSetVariable : Attribute 'value' is not a number: 'seven', read as 0."), 1) << log;
    EXPECT_EQ(count(log, "Action::read() : Unknown attribute 'extra' ignored."), 1) << log;
    EXPECT_EQ(count(log, "Unknown attribute"), 1) << log;
    // Once the reader is gone the element is free again.
    EXPECT_EQ(e->GetUserData(), nullptr);
    EXPECT_NE(&AttributeReader::on(e), nullptr);

    // A settings reader (of a file the game writes too: TinyXML's element)
    // names what it misses with its own word.
    TiXmlDocument settings;
    settings.Parse("<options value='1'/>");
    log = logged([&] {
        AttributeReader options(settings.RootElement(), "Options::read()", AttributeReader::SettingsFile, "Option");
        bool full = false;
        EXPECT_FALSE(options.readTrue("fullscreen", full));
        EXPECT_TRUE(options.expect("value"));
    });
    EXPECT_EQ(count(log, "Options::read() : Option 'fullscreen' not found. Using default values."), 1) << log;
    EXPECT_EQ(count(log, "not found"), 1) << log;
}
