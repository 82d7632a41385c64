/*
 * Turns the rows of a level report into a picture in two steps. summarise() groups the rows by
 * skill and level into one Series per skill, whose vectors all hold one entry per level from
 * firstLevel to lastLevel. plot() lays these out as UI objects in a headless runtime of its own,
 * runs one frame and saves the screen. Index i therefore means the same level in each vector and
 * on the x axis, and -1 marks an average or share without data.
 */
#include "bot/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "art/UiStyle.h"
#include "content/Game.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bot {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace kit = content::kit;
namespace style = content::style;

// The plot area on the canvas (units; the canvas is 2276 x 1280 on a 16:9 screen).
constexpr float kLeft = -900, kRight = 880, kBottom = -430, kTop = 400;
// The strip of tries under the win panel, for campaigns.
constexpr float kStripTop = -230;
constexpr Color kPaper = Color::hex(0xf7f9fc);
constexpr Color kGrid = Color::hex(0xdfe6ee);
constexpr Color kAxis = Color::hex(0x24344d);
// One colour per skill, lowest first.
constexpr Color kSkillColours[] = {Color::hex(0xff5a5a), Color::hex(0xffa62b),
                                   Color::hex(0x3d8bff), Color::hex(0x4cc35a),
                                   Color::hex(0x9b6bff), Color::hex(0x2ec4b6)};

std::string fixed(double v, int decimals) {
    char buf[32];
    // With two decimals 0.8 becomes "0.80". snprintf cuts longer text to 31 characters, so buf
    // can't overflow.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The kit's default look with outline, shadow and bold switched off. The chart's title uses
// kit::look() instead.
kit::LabelLook plain(float size, Color color = kAxis) {
    kit::LabelLook l;
    l.size = size;
    l.color = color;
    l.outlineWidth = 0;
    l.shadow = false;
    l.bold = false;
    return l;
}

// Wraps kit::label() to set the alignment too. It returns the Text so that a caller can reach its
// object, as the axis titles do to turn themselves upright.
engine::Text& text(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                   const std::string& s, const kit::LabelLook& look,
                   engine::TextAlign align = engine::TextAlign::Centre) {
    engine::Text& t = kit::label(parent, name, pos, size, s, look);
    t.align = align;
    return t;
}

// A straight line from a to b, `width` thick.
void line(GameObject& parent, const std::string& name, Vec2 a, Vec2 b, float width, Color c) {
    // The line is a flat box centred between a and b and then rotated: from (0, 0) to (3, 4) it is
    // 5 long, sits at (1.5, 2) and turns by about 53 degrees.
    const Vec2 d = b - a;
    const float len = d.length();
    engine::Image& img = kit::flat(parent, name, (a + b) * 0.5f, {len, width}, c, width * 0.5f);
    img.gameObject().setLocalRotation(std::atan2(d.y, d.x) * engine::kRad2Deg);
}

}  // namespace

// One pass over the rows fills the tallies, one over the campaigns marks where they ended, and the
// last turns tallies into series. The ordered map makes the skills come out rising. An empty
// report gives no series and a lastLevel below firstLevel.
BalanceChart::Summary BalanceChart::summarise(const BalanceReport& report) {
    Summary s;
    if (report.rows.empty()) return s;
    s.firstLevel = report.rows.front().level;
    s.lastLevel = report.rows.front().level;
    struct Tally {
        int firstTries = 0, wonFirst = 0, duels = 0;
        double seconds = 0;
        int wins = 0, triesOfWins = 0;
        int stopped = 0;
    };
    // Skills as printed (two decimals), so 0.8 and 0.80 are one series.
    std::map<int, std::map<int, Tally>> bySkill;
    // The last row of each campaign, by skill and campaign: where it ended.
    std::map<std::pair<int, int>, const LevelResult*> lastOf;
    for (const LevelResult& r : report.rows) {
        s.firstLevel = std::min(s.firstLevel, r.level);
        s.lastLevel = std::max(s.lastLevel, r.level);
        // Whole hundredths make a dependable map key, which a float would not. Rounding instead of
        // truncating keeps a product just under 80 in the series of 80.
        const int skill = static_cast<int>(std::lround(r.skill * 100));
        Tally& t = bySkill[skill][r.level];
        // A level lost, lost and then won has attempts 1, 2 and 3: it adds one first try, no first
        // win, and one win that took 3 tries.
        if (r.attempt <= 1) {
            ++t.firstTries;
            t.wonFirst += r.won ? 1 : 0;
        }
        if (r.won) {
            ++t.wins;
            t.triesOfWins += std::max(r.attempt, 1);
        }
        // Counting at least one duel per row keeps the division by t.duels below from ever meeting
        // zero.
        t.duels += std::max(r.segments, 1);
        t.seconds += r.seconds;
        s.mostTries = std::max(s.mostTries, static_cast<float>(r.attempt));
        if (r.campaign > 0) {
            s.campaigns = true;
            // Later rows replace earlier ones, so the rows must be in playing order. The pointers
            // stay valid because the report isn't changed here.
            lastOf[{skill, r.campaign}] = &r;
        }
    }
    for (const auto& [key, last] : lastOf) {
        // A campaign whose last row is a win was not beaten and gets no mark. The tally for this
        // level already exists, since the row itself created it above.
        if (!last->won) ++bySkill[key.first][last->level].stopped;
    }
    for (const auto& [skill, levels] : bySkill) {
        Series series;
        series.skill = static_cast<float>(skill) / 100.0f;
        for (int level = s.firstLevel; level <= s.lastLevel; ++level) {
            const auto it = levels.find(level);
            // A level this skill never played still gets an entry in all four vectors; skipping it
            // would shift every later level to the wrong place on the chart.
            if (it == levels.end()) {
                series.winRate.push_back(-1);
                series.duelSeconds.push_back(-1);
                series.triesToWin.push_back(-1);
                series.stoppedAt.push_back(0);
                continue;
            }
            const Tally& t = it->second;
            // A level can have rows but no first try among them, which would divide by zero; it
            // counts as having no rate.
            series.winRate.push_back(t.firstTries > 0 ? static_cast<float>(t.wonFirst) /
                                                            static_cast<float>(t.firstTries)
                                                      : -1);
            // Only tries that ended in a win count: wins on attempts 1 and 4 give 5 / 2 = 2.5.
            const float tries =
                t.wins > 0 ? static_cast<float>(t.triesOfWins) / static_cast<float>(t.wins) : -1;
            series.triesToWin.push_back(tries);
            series.stoppedAt.push_back(t.stopped);

            // The average is per duel, not per row: 30 seconds over two duels and 30 over one give
            // 60 / 3 = 20, not the mean of 15 and 30.
            const auto perDuel = static_cast<float>(t.seconds / t.duels);
            series.duelSeconds.push_back(perDuel);
            s.longestDuel = std::max(s.longestDuel, perDuel);
        }
        s.series.push_back(std::move(series));
    }
    return s;
}

bool BalanceChart::plot(const BalanceReport& report, const std::string& path, std::string& error) {
    const Summary sum = summarise(report);
    // Leaving here also guarantees at least one level below, so slot never divides by zero.
    if (sum.series.empty()) {
        error = "no level in the report, nothing to plot";
        return false;
    }
    // The chart starts from the game's own runtime settings, with the screen size replaced by the
    // picture's.
    engine::RuntimeConfig cfg = game::runtimeConfig();
    cfg.screenWidth = kWidth;
    cfg.screenHeight = kHeight;
    cfg.headless = true;
    engine::Runtime rt(cfg);
    rt.system<engine::Graphics>().clearColor = kPaper;
    engine::Scene& scene = rt.activeScene();
    GameObject& root = scene.createObject("Chart");
    root.addComponent<engine::Canvas>();
    kit::flat(root, "paper", {0, 0}, {2400, 1400}, kPaper);

    // With campaigns the win panel leaves the lower part to the strip of tries.
    const float bottom = sum.campaigns ? kStripTop + 110 : kBottom;
    const int levels = sum.lastLevel - sum.firstLevel + 1;
    // Ten levels share the 1780 units as slots of 178, and xOf(0) is the middle of the first, at
    // -811.
    const float slot = (kRight - kLeft) / static_cast<float>(levels);
    // The duel-length axis: four equal steps of 1, 2 or 5 times a power of ten seconds.
    float step = 1;
    // For a longest duel of 13 s, steps 1 and 2 reach only 4 and 8, and step 5 reaches 20, so the
    // axis ends at 20. For 30 s the unit grows to 10 and the axis ends at 40. When no duel is
    // longer than 4 s the loop is skipped and the step stays 1.
    for (float unit = 1; step * 4 < sum.longestDuel; unit *= 10) {
        for (float m : {1.0f, 2.0f, 5.0f}) {
            step = m * unit;
            if (step * 4 >= sum.longestDuel) break;
        }
    }
    const float top = step * 4;
    const auto xOf = [&](int i) { return kLeft + slot * (static_cast<float>(i) + 0.5f); };
    const auto yRate = [&](float r) { return bottom + (kTop - bottom) * r; };
    const auto ySeconds = [&](float s) { return bottom + (kTop - bottom) * (s / top); };

    text(root, "title", {0, 560}, {2000, 70},
         sum.campaigns ? "Level balance over campaigns: first tries won, duel length, tries"
                       : "Level balance: win rate and duel length",
         kit::look(52, style::kInk, 5));
    // Grid and the left axis: win rate every 25 %.
    for (int k = 0; k <= 4; ++k) {
        const float r = static_cast<float>(k) * 0.25f;
        const float y = yRate(r);
        line(root, "grid" + std::to_string(k), {kLeft, y}, {kRight, y}, 2, kGrid);
        text(root, "rate" + std::to_string(k), {kLeft - 70, y}, {120, 40},
             std::to_string(k * 25) + "%", plain(28), engine::TextAlign::Right);
        // Both axes share the grid lines: with a top of 20 s, the line at 25% also reads 5 s. The
        // step is a whole number, so no decimals are lost.
        text(root, "secs" + std::to_string(k), {kRight + 70, y}, {120, 40},
             fixed(top * r, 0) + " s", plain(28), engine::TextAlign::Left);
    }
    line(root, "axisX", {kLeft, bottom}, {kRight, bottom}, 4, kAxis);
    line(root, "axisL", {kLeft, bottom}, {kLeft, kTop}, 4, kAxis);
    line(root, "axisR", {kRight, bottom}, {kRight, kTop}, 4, kAxis);
    GameObject& leftTitle = text(root, "leftTitle", {kLeft - 190, (bottom + kTop) / 2}, {600, 44},
                                 sum.campaigns ? "first tries won" : "levels won", plain(32))
                                .gameObject();
    leftTitle.setLocalRotation(90);
    GameObject& rightTitle = text(root, "rightTitle", {kRight + 175, (bottom + kTop) / 2},
                                  {600, 44}, "game seconds per duel", plain(32))
                                 .gameObject();
    rightTitle.setLocalRotation(-90);
    text(root, "bottomTitle", {(kLeft + kRight) / 2, kBottom - 95}, {600, 44}, "level", plain(32));
    // Level numbers, thinned out so they never crowd.
    const int every = std::max(1, static_cast<int>(std::ceil(44.0f / slot)));
    for (int i = 0; i < levels; ++i) {
        const int level = sum.firstLevel + i;
        if (level % every != 0 && i != 0) continue;
        text(root, "level" + std::to_string(level), {xOf(i), kBottom - 36}, {90, 36},
             std::to_string(level), plain(26));
    }

    // Bars: win rate, side by side per skill; then the duel lengths over them.
    const size_t n = sum.series.size();
    // The bars of all skills fill the middle 80% of a slot. Two skills in a slot of 178 get 71.2
    // each, centred 35.6 to the left and right of the middle.
    const float barWidth = slot * 0.8f / static_cast<float>(n);
    for (size_t k = 0; k < n; ++k) {
        const Series& s = sum.series[k];
        const Color c = kSkillColours[k % std::size(kSkillColours)];
        for (int i = 0; i < levels; ++i) {
            const float r = s.winRate[static_cast<size_t>(i)];
            if (r < 0) continue;
            const float x = xOf(i) - slot * 0.4f + barWidth * (static_cast<float>(k) + 0.5f);
            // A level that was played but never won on a first try still shows a sliver of 3
            // units, unlike a level without data, which has no bar.
            const float h = std::max((kTop - bottom) * r, 3.0f);
            kit::flat(root, "bar" + std::to_string(k) + "_" + std::to_string(i),
                      {x, bottom + h * 0.5f}, {std::max(barWidth - 2, 2.0f), h},
                      c.withAlpha(0.55f));
        }
    }
    // A pass of its own, so that a later skill's bars are not added after an earlier skill's line.
    for (size_t k = 0; k < n; ++k) {
        const Series& s = sum.series[k];
        const Color c = kSkillColours[k % std::size(kSkillColours)];
        Vec2 last{};
        bool has = false;
        for (int i = 0; i < levels; ++i) {
            const float secs = s.duelSeconds[static_cast<size_t>(i)];
            // A level without data breaks the line, so the next dot starts afresh instead of being
            // joined across the gap.
            if (secs < 0) {
                has = false;
                continue;
            }
            const Vec2 p{xOf(i), ySeconds(secs)};
            if (has) line(root, "len" + std::to_string(k) + "_" + std::to_string(i), last, p, 5, c);
            kit::flat(root, "dot" + std::to_string(k) + "_" + std::to_string(i), p, {16, 16}, c, 8);
            last = p;
            has = true;
        }
    }

    if (sum.campaigns) {
        // The strip of tries: a bar per skill as tall as the tries a level took until it was
        // won, and a dark mark over a level where campaigns ended, beaten.
        const int most = std::max(2, static_cast<int>(std::ceil(sum.mostTries)));
        // With at most 7 tries the grid lines stand at 0, 2, 4 and 6, while the strip's top means
        // 7. The minimum of 2 keeps a report of nothing but first tries from filling the strip.
        const int tryStep = most <= 5 ? 1 : most <= 10 ? 2 : 5;
        const auto yTries = [&](float t) {
            return kBottom + (kStripTop - kBottom) * (t / static_cast<float>(most));
        };
        for (int k = 0; k <= most; k += tryStep) {
            const float y = yTries(static_cast<float>(k));
            line(root, "tgrid" + std::to_string(k), {kLeft, y}, {kRight, y}, 2, kGrid);
            text(root, "tries" + std::to_string(k), {kLeft - 70, y}, {120, 40}, std::to_string(k),
                 plain(26), engine::TextAlign::Right);
        }
        line(root, "stripX", {kLeft, kBottom}, {kRight, kBottom}, 4, kAxis);
        line(root, "stripL", {kLeft, kBottom}, {kLeft, kStripTop}, 4, kAxis);
        GameObject& stripTitle = text(root, "stripTitle", {kLeft - 150, (kBottom + kStripTop) / 2},
                                      {300, 40}, "tries to win", plain(28))
                                     .gameObject();
        stripTitle.setLocalRotation(90);
        for (size_t k = 0; k < n; ++k) {
            const Series& s = sum.series[k];
            const Color c = kSkillColours[k % std::size(kSkillColours)];
            for (int i = 0; i < levels; ++i) {
                const float x = xOf(i) - slot * 0.4f + barWidth * (static_cast<float>(k) + 0.5f);
                const float t = s.triesToWin[static_cast<size_t>(i)];
                // An average of 2.5 tries, where the most is 5, gives a bar 100 units tall, half
                // the strip.
                if (t > 0) {
                    const float h = yTries(t) - kBottom;
                    kit::flat(root, "tbar" + std::to_string(k) + "_" + std::to_string(i),
                              {x, kBottom + h * 0.5f}, {std::max(barWidth - 2, 2.0f), h},
                              c.withAlpha(0.8f));
                }
                // The mark sits just above the strip, in the gap left under the win panel. It
                // doesn't depend on the bar, as one campaign may win a level where another ended.
                if (s.stoppedAt[static_cast<size_t>(i)] > 0) {
                    kit::flat(root, "stop" + std::to_string(k) + "_" + std::to_string(i),
                              {x, kStripTop + 14}, {std::max(barWidth - 2, 6.0f), 14}, kAxis, 3);
                }
            }
        }
    }

    // The legend: a swatch per skill for its bars and its line.
    const float legendY = 470;
    // Each key takes 400 units: the swatch at x, the line from x + 40 to x + 90 with its dot
    // midway, and the text from x + 110.
    float x = -560;
    for (size_t k = 0; k < n; ++k) {
        const Color c = kSkillColours[k % std::size(kSkillColours)];
        const std::string skill = fixed(sum.series[k].skill, 2);
        kit::flat(root, "keyBar" + std::to_string(k), {x, legendY}, {34, 34}, c.withAlpha(0.55f));
        line(root, "keyLine" + std::to_string(k), {x + 40, legendY}, {x + 90, legendY}, 5, c);
        kit::flat(root, "keyDot" + std::to_string(k), {x + 65, legendY}, {16, 16}, c, 8);
        text(root, "key" + std::to_string(k), {x + 110 + 130, legendY}, {260, 40}, "skill " + skill,
             plain(30), engine::TextAlign::Left);
        x += 400;
    }
    text(root, "keyNote", {0, legendY - 48}, {2000, 36},
         sum.campaigns ? "bars: share of first tries won (left axis)   dots and line: average game "
                         "seconds per duel (right axis)   below: tries until won; a dark mark: "
                         "campaigns that ended there"
                       : "bars: share of plays won (left axis)   dots and line: average game "
                         "seconds per duel (right axis)",
         plain(sum.campaigns ? 22 : 26, style::kInkSoft));

    // The order matters: the frame is asked to draw, then run once all objects exist, and only
    // then is there a picture to save.
    rt.drawNextFrame();
    rt.frame(0.02f);
    return engine::saveScreenshot(rt.system<engine::Graphics>(), path, error);
}

}  // namespace bot
