// The world's XML reader: the texts TinyXML reads differently from a naive
// parser, each read the way TinyXML reads it (the whole tree, or the error
// with its row and column), and said the same way by WorldFile and Notice.
#include "Base/Notice.h"
#include "Base/WorldFile.h"
#include "Base/XmlReader.h"
#include "support/TempDir.h"
#include "support/XmlCompare.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace gloamery;

namespace {

// "tag@row:col{a=v,...}[child,...]" with texts quoted.
std::string summary(const XmlElement* e)
{
    if (e->isText()) return "\"" + xmlcompare::shown(std::string(e->ValueStr())) + "\"@" + std::to_string(e->Row()) + ":" + std::to_string(e->Column());
    std::string s = std::string(e->ValueStr()) + "@" + std::to_string(e->Row()) + ":" + std::to_string(e->Column());
    if (e->attributesBegin() != e->attributesEnd()) {
        s += "{";
        for (const XmlAttribute* a = e->attributesBegin(); a != e->attributesEnd(); ++a)
            s += (a == e->attributesBegin() ? "" : ",") + std::string(a->Name()) + "=" + xmlcompare::shown(std::string(a->ValueStr()));
        s += "}";
    }
    if (e->FirstChild()) {
        s += "[";
        for (const XmlElement* c = e->FirstChild(); c; c = c->NextSibling())
            s += (c == e->FirstChild() ? "" : ",") + summary(c);
        s += "]";
    }
    return s;
}

std::string topLevel(const XmlReader& reader)
{
    std::string s;
    for (const XmlElement* c = reader.document()->FirstChild(); c; c = c->NextSibling())
        s += (s.empty() ? "" : " ") + summary(c);
    return s;
}

std::string nested(int levels)
{
    std::string s;
    for (int i = 0; i < levels; ++i) s += "<a>\n";
    return s;
}

} // namespace

// Each text as TinyXML reads it: accepted with this tree, or refused with
// this error (row and column where TinyXML gives them); and the whole
// result equal to TinyXML's own, read through WorldFile.
TEST(XmlReader, TrickyTextsReadAsTheParserReadsThem)
{
    const struct {
        const char* what;
        std::string text;
        const char* tree;    // the top-level nodes, when accepted
        const char* error;   // WorldFile's text, when refused
        int row, column;
    } cases[] = {
        {"named entities and character references", "<a v='&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x6a;'/>",
         "a@1:1{v=&<>\"'ABj}", "", 0, 0},
        {"an unknown entity loses its '&'", "<a v='x &nbsp; y'>&bogus; z</a>", "a@1:1{v=x nbsp; y}[\"bogus; z\"@1:19]", "", 0, 0},
        {"a reference beyond one byte, no declaration: its low byte", "<a v='&#233;&#x20AC;'/>", "a@1:1{v=\\xe9\\xac}", "", 0, 0},
        {"the same after a UTF-8 declaration: UTF-8", "<?xml version='1.0'?><a v='&#233;&#x20AC;'/>",
         "a@1:22{v=\\xc3\\xa9\\xe2\\x82\\xac}", "", 0, 0},
        {"a legacy declaration keeps one byte", "<?xml encoding='ISO-8859-1'?><a v='&#233;'/>", "a@1:30{v=\\xe9}", "", 0, 0},
        {"a reference to NUL stays inside the value", "<a v='x&#0;y'/>", "a@1:1{v=x\\x00y}", "", 0, 0},
        {"hex digits are taken back to the nearest x", "<a v='&#x4x41;'/>", "a@1:1{v=A}", "", 0, 0},
        {"a reference that is not one", "<a v='&#4z;'/>", "", "Error parsing Element.", 1, 4},
        {"text condensed, CDATA kept as it is", "<a>  one\n\t two  <![CDATA[ <x>  & ]]>three</a>",
         "a@1:1[\"one two\"@1:6,\" <x>  & \"@2:11,\"three\"@2:31]", "", 0, 0},
        {"CR and CRLF are one line end each", "<a>\r\n<b/>\r<c\r\nx='1'/>\n\r<d/></a>", "a@1:1[b@2:1,c@3:1{x=1},d@6:1]", "", 0, 0},
        {"a tab moves to the next column of four", "<a>\n\t<b/>\n  \t<c/></a>", "a@1:1[b@2:5,c@3:5]", "", 0, 0},
        {"a byte order mark takes no column", "\xef\xbb\xbf<a>\xef\xbb\xbf<b/></a>", "a@1:1[b@1:4]", "", 0, 0},
        {"attributes in either quote, and without", "<a s='say \"hi\"' d=\"it's\" n=3/>", "a@1:1{s=say \"hi\",d=it's,n=3}", "", 0, 0},
        {"a quote inside an unquoted value", "<a n=3'/>", "", "Error reading Attributes.", 1, 7},
        {"a duplicate attribute", "<a x='1'\n   x='2'/>", "", "Error parsing Element.", 2, 4},
        {"an unclosed element", "<a>\n  <b>\n  </a>", "", "Error reading end tag.", 3, 3},
        {"an element cut off inside its content", "<a><b/>", "", "Error reading Element value.", 0, 0},
        {"an end tag that only starts like the start tag", "<ab></abc>", "", "Error reading end tag.", 1, 9},
        {"text, and anything, after the root ends the document", "<a/>\ntext <b", "a@1:1", "", 0, 0},
        {"a second element at the top is read", "<a/><b x='1'/>", "a@1:1 b@1:5{x=1}", "", 0, 0},
        {"comments, declarations and unknowns are skipped", "<!DOCTYPE g><?pi x?><a><!-- <b> --><?xml?><!x></a>",
         "a@1:21", "", 0, 0},
        {"an empty file", "", "", "Error document empty.", 0, 0},
        {"only white space", " \n\t ", "", "Error document empty.", 0, 0},
        {"a NUL ends the text", std::string("<a/>\0<b", 7), "a@1:1", "", 0, 0},
        {"an empty tag not closed", "<a/ >", "", "Error: empty tag.", 1, 4},
        {"a lead byte swallows what follows it", "<?xml version='1.0'?>\n<a>\xc3</a>x</a>", "a@2:1[\"\\xc3</a>x\"@2:4]", "", 0, 0},
        {"a declaration inside, a lead byte before a broken reference", "<?xml version='1.0'?><a><?xml encoding='\xc3&#'?></a>",
         "a@1:22", "", 0, 0},
        {"an attribute given twice stops the reading before the nesting does", "<a x='1' x='2'>\n" + nested(300), "",
         "Error parsing Element.", 1, 10},
        {"too deep", nested(300), "", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(xmlcompare::differences(c.text, WorldFile::kMaxDepth), "");
        XmlReader reader;
        std::string error;
        const bool ok = WorldFile::parseText(c.text, reader, error);
        if (!*c.error && c.text.size() > 1000) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "nests elements deeper than 256 levels (line 257); the file is not read.");
            EXPECT_TRUE(reader.tooDeep());
            continue;
        }
        if (!*c.error) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(topLevel(reader), c.tree);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(reader.RootElement(), nullptr);
        EXPECT_EQ(error, std::string("is not well-formed XML: ") + c.error + " (line " + std::to_string(c.row) + ").");
        EXPECT_EQ(reader.ErrorCol(), c.column);
    }
}

// An element of many attributes: a name given twice is found wherever it
// stands, before and after the names outgrow a short list, as TinyXML (and
// the depth scan in front of it) finds it.
TEST(XmlReader, AnAttributeGivenTwiceAmongManyIsRefusedAsTheParserRefusesIt)
{
    auto element = [](int count, const std::string& last) {
        std::string text = "<game>\n<a";
        for (int i = 0; i < count; ++i) text += " n" + std::to_string(i) + "='1'";
        return text + last + "/>\n</game>";
    };
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {element(200, ""), true},
        {element(10, " n3='2'"), false},
        {element(200, " n3='2'"), false},
        {element(200, " n199='2'"), false},
        {element(200, " n200='2' n2000='3'"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(c.text.size() - 30));
        EXPECT_EQ(xmlcompare::differences(c.text, WorldFile::kMaxDepth), "");
        XmlReader reader;
        std::string error;
        EXPECT_EQ(WorldFile::parseText(c.text, reader, error), c.accepted) << error;
    }
}

// A file's problem said by the player and the checker: the same words for
// the same file as with TinyXML, the unclosed element named with its line.
TEST(XmlReader, AFilesProblemIsSaidAsBefore)
{
    TempDir dir;
    const struct {
        const char* text;
        const char* notice;
    } cases[] = {
        {"<game>\n  <scene name='s'>\n    <item/>\n</game>\n",
         "w.xml:4:1: not well-formed XML (Error reading end tag.; <scene> of line 2 is not closed)"},
        {"<game>\n  <item x='1' x='2'/>\n</game>", "w.xml:2:15: not well-formed XML (Error parsing Element.)"},
        {"", "w.xml: not well-formed XML (Error document empty.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dir.write("w.xml", c.text);
        TiXmlDocument document;
        XmlReader reader;
        std::string tinyError, ourError;
        EXPECT_FALSE(WorldFile::parse(dir.file("w.xml"), document, tinyError));
        EXPECT_FALSE(WorldFile::parse(dir.file("w.xml"), reader, ourError));
        EXPECT_EQ(ourError, tinyError);
        const std::string said = Notice::fileProblem(dir.file("w.xml"), reader, ourError);
        EXPECT_EQ(said, Notice::fileProblem(dir.file("w.xml"), document, tinyError));
        EXPECT_EQ(said, dir.path + "/" + c.notice);
    }
    // A file that is not there is not a parse error.
    XmlReader reader;
    std::string error;
    EXPECT_FALSE(WorldFile::parse(dir.file("none.xml"), reader, error));
    EXPECT_EQ(error.rfind("cannot be read: ", 0), 0u) << error;
    EXPECT_FALSE(reader.Error());
    EXPECT_EQ(Notice::fileProblem(dir.file("none.xml"), reader, error), dir.file("none.xml") + " " + error.substr(0, error.size() - 1));
}

// What the readers use: elements by tag among texts, attributes by name,
// and the one pointer an element's reader attaches.
TEST(XmlReader, ElementsAreFoundAmongTexts)
{
    XmlReader reader;
    ASSERT_TRUE(reader.parse("<r>one<a n='1'/>two<b/><a n='2'/>three</r>"));
    XmlElement* root = reader.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->FirstChildElement()->Value(), "a");
    EXPECT_STREQ(root->FirstChildElement()->NextSiblingElement()->Value(), "b");
    EXPECT_STREQ(root->FirstChildElement("a")->NextSiblingElement("a")->Attribute("n"), "2");
    EXPECT_EQ(root->FirstChildElement("c"), nullptr);
    EXPECT_EQ(root->FirstChildElement()->Attribute("m"), nullptr);
    EXPECT_TRUE(root->FirstChild()->isText());
    int mark = 0;
    root->SetUserData(&mark);
    EXPECT_EQ(reader.RootElement()->GetUserData(), &mark);
    // Read again, the reader forgets the old tree.
    EXPECT_FALSE(reader.parse("<r>"));
    EXPECT_EQ(reader.RootElement(), nullptr);
    EXPECT_TRUE(reader.parse("<s/>"));
    EXPECT_STREQ(reader.RootElement()->Value(), "s");
    EXPECT_FALSE(reader.Error());
}
