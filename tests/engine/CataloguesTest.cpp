// Every catalogue as its readers see it: each character of each translation has a glyph in the
// font the text is drawn in, and each message of a scene, in each language, stays inside the
// widget that shows it (by the rules the window draws with, at the reference 1280x720).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/HouseAds.h"
#include "frontend/ControlsPanel.h"
#include "frontend/CountrySettings.h"
#include "engine/TextFit.h"
#include "engine/TextShaper.h"
#include "driving/FaultLog.h"
#include "driving/FailReason.h"
#include "driving/FaultRules.h"
#include "driving/Report.h"
#include "platform/Bindings.h"
#include "platform/Language.h"
#include "platform/PadMapping.h"
#include "platform/SceneFolder.h"
#include "platform/SceneLoader.h"
#include "platform/SceneMirror.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/headless/HeadlessServices.h"
#include "game/GameScripts.h"

namespace kovel {
namespace {

// The translations of a .po file, every plural form of each, as msgfmt reads them (continued lines
// joined, escapes undone).
std::vector<std::string> translationsIn(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string line, *current = nullptr, id, str;
  auto unquote = [](const std::string& s) {
    std::string u;
    for (std::size_t i = s.find('"') + 1; i + 1 < s.size(); ++i) {
      if (s[i] == '\\' && i + 2 < s.size()) {
        char c = s[++i];
        u += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        u += s[i];
      }
    }
    return u;
  };
  auto flush = [&] {
    if (!id.empty() && !str.empty()) out.push_back(str);
    id.clear();
    str.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind("msgid ", 0) == 0) {
      flush();
      id = unquote(line.substr(6));
      current = &id;
    } else if (line.rfind("msgstr ", 0) == 0) {
      str = unquote(line.substr(7));
      current = &str;
    } else if (line.rfind("msgstr[", 0) == 0) {  // a plural form: each one is a translation
      if (!str.empty()) out.push_back(str);
      str = unquote(line.substr(line.find(' ')));
      current = &str;
    } else if (!line.empty() && line[0] == '"' && current) {
      *current += unquote(line);
    }
  }
  flush();
  return out;
}

struct Shown {
  std::string where;    // scene file and object path
  std::string english;  // the text or label as the scene has it
  Rect box;             // reference pixels
  bool label = false;   // a button's label (bold, one line), else a text
  float fontSize = 0;   // a text's
  std::vector<Rect> pictures;  // a button's pictures, which its label keeps clear of
  std::string context;         // a text's message context
};

// Every text and button label of the shipped scenes, shown or not, with the box it is drawn in.
std::vector<Shown> shownTexts() {
  std::vector<Shown> out;
  std::string folder = std::string(KOVEL_ASSETS_DIR) + "/scenes";
  FolderSceneLibrary library(folder, gameScripts());
  HeadlessServices services;
  World world(services.services(), library);
  std::function<void(const std::string&, const Object&, const Rect&)> walk = [&](const std::string& file, const Object& o,
                                                                                 const Rect& parent) {
    const Widget* first = nullptr;
    for (auto& c : o.components())
      if (auto* w = dynamic_cast<const Widget*>(c.get()); w && !first) first = w;
    Rect r = first ? placeRect(first->rect, parent) : parent;
    if (auto* t = o.get<Text>(); t && !t->editable)  // blank ones are filled at run time
      out.push_back({file + ":" + o.path(), t->text(), placeRect(t->rect, parent), false, t->fontSize, {}, t->context});
    if (auto* b = o.get<Button>(); b && b->label.find_first_not_of(' ') != std::string::npos) {
      Shown s{file + ":" + o.path(), b->label, placeRect(b->rect, parent), true, 0, {}};
      for (auto& child : o.children())
        if (auto* im = child->get<Image>()) s.pictures.push_back(placeRect(im->rect, r));
      out.push_back(s);
    }
    for (auto& c : o.children()) walk(file, *c, r);
  };
  for (const SceneFile& f : sceneFilesIn(folder)) {
    std::string error;
    auto scene = library.build(world, f.scene, error);
    EXPECT_TRUE(scene) << error;
    if (!scene) continue;
    for (auto& root : scene->roots) walk(f.file, *root, {0, 0, kReferenceWidth, kReferenceHeight});
  }
  return out;
}

struct Catalogues : ::testing::Test {
  static void SetUpTestSuite() {
    setCatalogueFolder(std::string(KOVEL_LOCALE_DIR));
    std::string error;
    ASSERT_TRUE(shaper.init(error)) << error;
  }
  static TextShaper::Style styleOf(const Language& l) { return {l.writing, l.rightToLeft, l.code}; }
  // Why `text` in `lang` does not fit the box of `s`, or nothing when it fits.
  static std::string overflow(const Language& lang, const Shown& s, const std::string& text) {
    TextShaper::Style style = styleOf(lang);
    std::ostringstream why;
    if (s.label) {
      auto widthAt = [&](int px) { return shaper.shape(text, style, px, true, 0).width; };
      int px = placeLabel(s.box, s.pictures, 1, widthAt).px;
      float nominal = std::min(s.box.h * 0.42f, 34.0f);
      TextShaper::Shaped shaped = shaper.shape(text, style, px, true, 0);
      // As the window draws it: smaller where its ink would stand taller than the button.
      if (int inked = inkFitPixels(px, shaped.inkBottom - shaped.inkTop, s.box.h); inked != px)
        shaped = shaper.shape(text, style, px = inked, true, 0);
      if (px < nominal * smallestShrink(lang.writing)) why << "shrunk to " << px << " px of " << nominal;
      else if (shaped.fitHeight() > s.box.h * kTextHeightSlack) why << shaped.fitHeight() << " px tall";
    } else {
      TextFit fit = fitText(static_cast<int>(s.fontSize), s.box.w, s.box.h, [&](int px, int wrap, float& w, float& h) {
        TextShaper::Shaped shaped = shaper.shape(text, style, px, false, static_cast<float>(wrap));
        w = shaped.width;
        h = shaped.fitHeight();
      }, smallestShrink(lang.writing));
      if (!fit.fits) why << "does not fit even at " << fit.px << " px";
    }
    return why.str();
  }
  static inline TextShaper shaper;
};

TEST_F(Catalogues, EveryCharacterHasAGlyphInItsFont) {
  for (const Language& lang : kLanguages) {
    std::vector<std::string> texts;
    if (std::string(lang.code) != "en") texts = translationsIn(std::string(KOVEL_ASSETS_DIR) + "/../po/" + lang.code + ".po");
    if (std::string(lang.code) != "en") EXPECT_GT(texts.size(), 80u) << lang.code;
    for (const Language& other : kLanguages) texts.push_back(other.native);  // the settings show every name
    for (const std::string& text : texts)
      for (bool bold : {false, true}) {
        for (char32_t c : decodeUtf8(text))
          if (c != ' ' && c != '\n')
            EXPECT_GE(shaper.fontFor(c, lang.writing, bold), 0) << lang.code << ": U+" << std::hex << unsigned(c) << " in " << text;
        for (const TextShaper::Glyph& g : shaper.shape(text, styleOf(lang), 24, bold, 0).glyphs)
          EXPECT_NE(g.index, 0u) << lang.code << ": a missing glyph in " << shaper.fileOf(g.font) << " for " << text;
      }
  }
}

// The template's left-hand variants (tools/scene_texts.py) are the texts the game swaps at load.
TEST_F(Catalogues, EveryTextSwappedForTheLeftIsTranslated) {
  std::vector<std::string> missing;
  for (const Shown& s : shownTexts()) {
    const std::string swapped = swapLeftAndRight(s.english);
    if (s.label || swapped == s.english) continue;  // blank texts swap to blank too
    for (const Language& lang : kLanguages)
      if (std::string(lang.code) != "en" && pgettext(lang.code, s.context, swapped) == swapped)
        missing.push_back(std::string(lang.code) + " " + s.where + ": \"" + swapped + "\"");
  }
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " left-hand texts untranslated:" << list;
}

TEST_F(Catalogues, EveryMessageStaysInsideItsWidget) {
  std::vector<Shown> shown = shownTexts();
  ASSERT_GT(shown.size(), 60u);
  std::vector<std::string> outside;
  auto check = [&](const Language& lang, const Shown& s, const std::string& text) {
    if (std::string why = overflow(lang, s, text); !why.empty())
      outside.push_back(std::string(lang.code) + " " + s.where + " (" + std::to_string(int(s.box.w)) + "x" +
                        std::to_string(int(s.box.h)) + "): \"" + text + "\" " + why);
  };
  for (const Language& lang : kLanguages)
    for (const Shown& s : shown) {
      if (s.english.empty()) continue;
      check(lang, s, pgettext(lang.code, s.context, s.english));
      // Where traffic keeps left a text reads with left and right swapped, in the same box.
      if (!s.label && swapLeftAndRight(s.english) != s.english)
        check(lang, s, pgettext(lang.code, s.context, swapLeftAndRight(s.english)));
    }
  // The settings' language and speed buttons, labelled at run time: every name and both units.
  Shown language{"settings:Language", "", {0, 0, 330, 38}, true, 0, {}}, speed{"settings:Units", "", {0, 0, 190, 38}, true, 0, {}};
  for (const Language& lang : kLanguages) {
    for (const Language& named : kLanguages) check(lang, language, fillIn(translate(lang.code, "Language: {}"), named.native));
    for (const char* unit : {"km/h", "mph"}) check(lang, speed, fillIn(translate(lang.code, "Speed: {}"), translate(lang.code, unit)));
  }
  // The question a flag asks, filled as it opens: each country's title, and each line it can list.
  auto shownAt = [&](const std::string& end) {
    auto it = std::find_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.where.ends_with(end); });
    EXPECT_NE(it, shown.end()) << end;
    return it == shown.end() ? Shown{} : *it;
  };
  const Shown title = shownAt("CountryQuestion/Title"), line = shownAt("CountryQuestion/Line0");
  for (const Language& lang : kLanguages) {
    for (const char* flag : {"brazil", "india", "indonasia", "japan", "morocco", "pakistan", "rusia", "southafrica",
                             "turkey", "USA"}) {
      EXPECT_STRNE(questionFor(flag), "") << flag;
      check(lang, title, translate(lang.code, questionFor(flag)));
    }
    for (const Language& named : kLanguages) check(lang, line, fillIn(translate(lang.code, "Language: {}"), named.native));
    for (const char* side : {"Drive on the left", "Drive on the right"}) check(lang, line, translate(lang.code, side));
    for (const char* unit : {"km/h", "mph"}) check(lang, line, fillIn(translate(lang.code, "Speed: {}"), translate(lang.code, unit)));
  }
  // The Controls panel's rows, cells and line, and the gamepad mapper's question, filled as they
  // show: every action's name, every pad button and axis, each clash's line.
  const Shown name = shownAt("ControlsP/Name0"), note = shownAt("ControlsP/Note"), prompt = shownAt("PadMapP/Prompt");
  const Shown cell{"controls:Cell00", "", {0, 0, 150, 50}, true, 0, {}, ""};  // blank in the scene, so not listed
  std::vector<std::string> padNames;
  for (const char* b : {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
                        "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "leftx", "lefty", "rightx", "righty",
                        "lefttrigger", "righttrigger"})
    padNames.push_back(ControlsPanel::padLabel(b));
  for (const Language& lang : kLanguages) {
    check(lang, note, translate(lang.code, "Press a key or button..."));
    for (const ActionInfo& a : actionTable()) {
      const std::string action = translate(lang.code, ControlsPanel::actionLabel(a.name));
      check(lang, name, action);
      check(lang, note, fillIn(translate(lang.code, "Already used by {}"), action));
    }
    for (const std::string& pad : padNames) check(lang, cell, fillIn(pgettext(lang.code, "gamepad button", "Pad {}"), pad));
    for (std::string_view target : padMappingTargets())
      check(lang, prompt, fillIn(translate(lang.code, "Press {}"), ControlsPanel::padLabel(target)));
  }
  // The house tips, in each panel and on the full-screen card.
  const CanvasScale reference = canvasScale(kReferenceWidth, kReferenceHeight);
  for (int slot = 0; slot < HouseAds::kSlots; ++slot) {
    auto s = static_cast<HouseAds::Slot>(slot);
    Rect body = HouseAds::tipBody(s, HouseAds::slotRect(s, reference));
    body.h /= kTextHeightSlack;  // a tip's lines stay inside its panel, leading and all
    Shown tip{"tip panel " + std::to_string(slot), "", body, false, HouseAds::tipSize(s), {}};
    for (const Language& lang : kLanguages)
      for (const char* english : HouseAds::allTips()) check(lang, tip, translate(lang.code, english));
  }
  Shown card{"tip card", "", HouseAds::cardTipBody({0, 0, 840, 400}), false, HouseAds::kCardTipSize, {}};
  for (const Language& lang : kLanguages)
    for (const char* english : HouseAds::allTips()) check(lang, card, translate(lang.code, english));
  std::string list;
  for (const std::string& o : outside) list += "\n  " + o;
  EXPECT_TRUE(outside.empty()) << outside.size() << " messages run out of their widgets:" << list;
}

// How many characters (spaces left out) the line of `shaped` numbered `line` has.
int charactersOf(const TextShaper::Shaped& shaped, std::size_t line, const std::u32string& text) {
  int count = 0;
  for (int k = shaped.lines[line].first; k < shaped.lines[line].second; ++k) count += text[k] != U' ';
  return count;
}

// Japanese typesetting leaves no character alone on a text's last line: each message of the
// Japanese catalogue, wrapped to its widget as the window wraps it.
TEST_F(Catalogues, NoJapaneseTextEndsOnALoneCharacter) {
  const Language& ja = languageOf("ja");
  std::vector<std::string> lone;
  int wrapped = 0;
  for (const Shown& s : shownTexts()) {
    if (s.label || s.english.empty()) continue;
    for (const std::string& english : {s.english, swapLeftAndRight(s.english)}) {
      const std::string text = pgettext("ja", s.context, english);
      TextFit fit = fitText(static_cast<int>(s.fontSize), s.box.w, s.box.h, [&](int px, int wrap, float& w, float& h) {
        TextShaper::Shaped shaped = shaper.shape(text, styleOf(ja), px, false, static_cast<float>(wrap));
        w = shaped.width;
        h = shaped.fitHeight();
      });
      TextShaper::Shaped shaped = shaper.shape(text, styleOf(ja), fit.px, false, static_cast<float>(fit.wrap));
      if (shaped.lines.size() < 2) continue;
      ++wrapped;
      if (charactersOf(shaped, shaped.lines.size() - 1, decodeUtf8(text)) < 2)
        lone.push_back(s.where + ": \"" + text + "\"");
    }
  }
  EXPECT_GT(wrapped, 20) << "wrapped texts are checked";
  std::string list;
  for (const std::string& l : lone) list += "\n  " + l;
  EXPECT_TRUE(lone.empty()) << lone.size() << " Japanese texts end on a lone character:" << list;
}

// Where lines break: English between words only, Japanese between characters but never before
// a closing mark, and a last character never left alone.
TEST_F(Catalogues, LinesBreakWhereTheirReadersExpect) {
  const TextShaper::Style english = styleOf(languageOf("en")), japanese = styleOf(languageOf("ja"));
  auto linesOf = [&](const std::string& text, const TextShaper::Style& style, float wrap) {
    std::vector<std::u32string> out;
    const std::u32string chars = decodeUtf8(text);
    for (auto [a, b] : shaper.shape(text, style, 20, false, wrap).lines) out.push_back(chars.substr(a, b - a));
    return out;
  };
  auto widthOf = [&](const std::string& text, const TextShaper::Style& style) { return shaper.shape(text, style, 20, false, 0).width; };

  const std::string sentence = "Keep clear of cones, barriers and standing cars: every hit costs health.";
  for (float wrap : {60.0f, 120.0f, 200.0f}) {
    std::vector<std::u32string> lines = linesOf(sentence, english, wrap);
    EXPECT_GT(lines.size(), 1u);
    std::u32string joined;
    for (const std::u32string& l : lines) joined += (joined.empty() ? U"" : U" ") + l;
    EXPECT_EQ(joined, decodeUtf8(sentence)) << "broken only at spaces, at " << wrap << " px";
  }

  // Ten characters' room: the break falls between two kana, and the closing mark keeps its word.
  const float ten = widthOf("あいうえおかきくけこ", japanese) + 1;
  struct Case {
    const char* text;
    std::vector<std::u32string> lines;
  } cases[] = {
      {"あいうえおかきくけこさしすせそ", {U"あいうえおかきくけこ", U"さしすせそ"}},
      {"あいうえおかきくけこさ", {U"あいうえおかきくけ", U"こさ"}},             // not "さ" alone
      {"あいうえおかきくけこ。", {U"あいうえおかきくけ", U"こ。"}},             // not "。" alone
      {"あいうえおかきくけこ、さしすせ", {U"あいうえおかきくけ", U"こ、さしすせ"}},  // no line starts with 、
      {"あいうえお\nか", {U"あいうえお", U"か"}},  // a paragraph of its own keeps its one character
  };
  for (const Case& c : cases) EXPECT_TRUE(linesOf(c.text, japanese, ten) == c.lines) << c.text;
}

// The driving report's rows, the replay's caption and the fault note on the HUD, filled at run
// time: every rule's sentences in every language, with wide numbers, fit the boxes the scene
// gives them.
TEST_F(Catalogues, EveryReportSentenceStaysInsideItsRow) {
  std::map<std::string, Shown> box;
  for (const Shown& s : shownTexts())
    for (const char* name : {"ReportCard/Summary", "ReportCard/Said0", "ReportCard/Rule0", "ReportCard/Careful0", "Bar/Caption",
                             "FaultNote/Text"})
      if (s.where.ends_with(name)) box.emplace(name, s);
  ASSERT_EQ(box.size(), 6u);
  std::vector<std::string> outside;
  auto check = [&](const Language& lang, const char* name, const std::string& text) {
    if (std::string why = overflow(lang, box.at(name), text); !why.empty())
      outside.push_back(std::string(lang.code) + " " + name + ": \"" + text + "\" " + why);
  };
  for (const Language& lang : kLanguages) {
    const std::string code = lang.code;
    check(lang, "ReportCard/Summary", translate(code, "No faults: a careful drive from start to end."));
    check(lang, "ReportCard/Summary", fillIn(ngettext(code, "{} fault.", "{} faults.", 99), "99") + " " +
                                fillIn(fillIn(fillIn(translate(code, "{} to {} of {}:"), "97"), "99"), "99"));
    for (const FaultRule& r : faultRules()) {
      Fault f;
      f.kind = r.kind;
      f.clock = 3599;
      f.numbers = {{"speed", 188}, {"wheels", 4}, {"sideways", 18.8f}};
      check(lang, "ReportCard/Said0", fillIn(translate(code, "{}."), faultSentence(f, false, code)));
      check(lang, "Bar/Caption", faultSentence(f, true, code));
      check(lang, "FaultNote/Text", fillIn(translate(code, "{}."), faultSentence(f, true, code)));
      check(lang, "ReportCard/Rule0", fillIn(translate(code, "The rule: {}"), translate(code, r.rule)));
      check(lang, "ReportCard/Careful0", fillIn(translate(code, "A careful driver {}"), translate(code, r.careful)));
    }
  }
  std::string list;
  for (const std::string& o : outside) list += "\n  " + o;
  EXPECT_TRUE(outside.empty()) << outside.size() << " report sentences run out of their rows:" << list;
}

// The lines the end of a level writes at run time: each failure reason on the failure panel and
// each grade on the completion panel, in every language, fits its line.
TEST_F(Catalogues, EveryEndOfLevelLineStaysInsideItsBox) {
  std::vector<std::pair<std::string, std::vector<std::string>>> lines = {{"EndScreen/Failpanel/Reason", {}},
                                                                       {"EndScreen/Completepanel/Grade", {}}};
  for (FailReason why : saidFailReasons()) lines[0].second.push_back(failReasonText(why));
  for (Grade g : allGrades()) lines[1].second.push_back(gradeText(g));
  const std::vector<Shown> shown = shownTexts();
  std::vector<std::string> outside;
  for (const auto& [where, texts] : lines) {
    auto box = std::find_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.where.ends_with(where); });
    ASSERT_NE(box, shown.end()) << where;
    for (const Language& lang : kLanguages)
      for (const std::string& english : texts)
        if (std::string why = overflow(lang, *box, translate(lang.code, english)); !why.empty())
          outside.push_back(std::string(lang.code) + " " + where + ": \"" + english + "\" " + why);
  }
  std::string list;
  for (const std::string& o : outside) list += "\n  " + o;
  EXPECT_TRUE(outside.empty()) << outside.size() << " lines run out of their boxes:" << list;
}

}  // namespace
}  // namespace kovel
