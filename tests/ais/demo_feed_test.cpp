// The bundled demo recording through the full intake: the stations of each
// kind the scenario places, an own ship under way, and dangerous targets.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ais/RunState.h"

using namespace norq::ais;

namespace {

// Feeds the demo recording line by line as file lines, the clock advancing at
// roughly the recording's pace; `after` sees each line and its number.
void ReplayDemo(RunState& state, ManualClock& clock,
                const std::function<void(std::string_view, long)>& after) {
    std::ifstream in(std::string(NORQ_SOURCE_DIR) + "/data/demo/demo.nmea", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string line;
    long lines = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        state.ReceiveLine(line + "\r\n", false);
        if (++lines % 100 == 0) clock.advance(3);
        after(line, lines);
    }
}

}  // namespace

TEST(DemoFeed, ReplayGivesTheScenariosStations) {
    ManualClock clock;
    auto state = std::make_unique<RunState>(clock);
    int dangerousSeen = 0;
    ReplayDemo(*state, clock, [&](std::string_view, long lines) {
        const TargetTable& table = state->tracker.table();
        for (int i = 1; i < table.count() && lines % 500 == 0; ++i) {
            dangerousSeen += IsDangerous(table[i], state->tracker.cpaSettings());
        }
    });
    const TargetTable& table = state->tracker.table();
    std::array<int, 9> kinds{};
    for (int i = 1; i < table.count(); ++i)
        ++kinds[static_cast<int>(table[i].kind)];
    EXPECT_EQ(table.count() - 1, 152);
    EXPECT_EQ(kinds[static_cast<int>(TargetKind::ClassA)], 105);
    EXPECT_EQ(kinds[static_cast<int>(TargetKind::ClassB)], 27);
    EXPECT_EQ(kinds[static_cast<int>(TargetKind::Base)], 4);
    EXPECT_EQ(kinds[static_cast<int>(TargetKind::Aton)], 12);
    EXPECT_EQ(kinds[static_cast<int>(TargetKind::SarAircraft)], 1);
    EXPECT_EQ(kinds[static_cast<int>(TargetKind::Sart)], 2);
    EXPECT_EQ(kinds[static_cast<int>(TargetKind::Mob)], 1);
    EXPECT_EQ(table.own().mmsi, 235099001u);
    EXPECT_EQ(table.own().ownPositionValid, 1);
    EXPECT_GT(table.own().sog, 10.0f);
    EXPECT_GT(dangerousSeen, 0);
}

// However the table's measurements were reached (a pass per own fix, passes
// skipped for a repeated fix, velocities kept between passes), every target
// holds exactly what a fresh measurement from the reference gives after an
// own-ship sentence (those on every 25th line of the whole recording).
TEST(DemoFeed, EveryTargetHoldsAFreshMeasurementAfterEachOwnFix) {
    ManualClock clock;
    auto state = std::make_unique<RunState>(clock);
    int checks = 0;
    ReplayDemo(*state, clock, [&](std::string_view line, long lines) {
        const bool own = line.starts_with("$GP") || line.starts_with("!AIVDO");
        if (!own || lines % 25 != 0) return;
        const TargetTracker& tracker = state->tracker;
        const TargetTable& table = tracker.table();
        const ReferencePosition ref = tracker.referencePosition();
        for (int i = 1; i < table.count(); ++i) {
            const TargetRecord& t = table[i];
            const CpaResult fresh = ComputeCpa(table.own(), t);
            ASSERT_EQ(t.range, RangeFromReference(ref.longitude, ref.latitude, t)) << lines;
            ASSERT_EQ(t.bearing, TrueBearing(t, ref.longitude, ref.latitude)) << lines;
            ASSERT_EQ(t.cpa, fresh.cpa) << lines << " " << i;
            ASSERT_EQ(t.tcpa, fresh.tcpa) << lines << " " << i;
            ASSERT_EQ(t.cpaStatus, fresh.status) << lines << " " << i;
        }
        ++checks;
    });
    EXPECT_GT(checks, 100);
}
