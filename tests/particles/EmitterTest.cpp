/*
 * Drives one particle emitter through its public calls and checks how many particles it emits,
 * where they start and how they move, change and die. A test writes a small particle file, loads
 * it through a layout or directly, then calls Play, Shoot or Update with fixed time steps and
 * reads the pool back. Play starts emission by rate, while Shoot emits at once and works on a
 * stopped emitter too; both deal with the same accumulator of particles still owed. Reset empties
 * the pool but leaves that accumulator alone. The generator is seeded, so two runs can be compared
 * exactly.
 */
#include "ConsoleCapture.h"
#include "ParticleFixture.h"
#include "core/Random.h"
#include "core/Resource.h"
#include "render/BlendMode.h"

#include <cmath>
#include <set>

using TVZ::Vector;
using TVZ::tarvel::particles::CParticle;
using Lines = std::vector<std::string>;

// At rate 10 a frame of 0.016 s owes 0.16 of a particle, so six frames collect 0.96 and emit
// nothing. The seventh brings 1.12, which is rounded up to two particles, and the accumulator then
// goes to zero, not to a negative rest.
TEST_F(ParticleTest, FractionsWaitAndAWholeParticleRoundsUp)
{
    Write("p.xml", ParticleFile());
    ApplyLayout("path=\"p.xml\"");
    emitter.Play(0.0f);
    for (int frame = 1; frame <= 6; ++frame)
    {
        emitter.Update(0.016f);
        EXPECT_EQ(emitter.GetLiveCount(), 0) << frame;
    }
    EXPECT_NEAR(emitter.GetAccumulator(), 0.96f, 1e-5f);
    emitter.Update(0.016f);
    EXPECT_EQ(emitter.GetLiveCount(), 2);
    // CountAlive asks the particles themselves, so this catches a live counter that has drifted
    // from the pool.
    EXPECT_EQ(CountAlive(), 2);
    EXPECT_EQ(emitter.GetAccumulator(), 0.0f);
}

TEST_F(ParticleTest, ShootKeepsWhatTheFullPoolCouldNotTake)
{
    // The pool holds three and the rate is 0, so whatever Update emits below can come from nothing
    // but the kept remainder.
    Write("p.xml", ParticleFile("count=\"3\"", "", "time=\"10\" max_time=\"10\"", "0"));
    ApplyLayout("path=\"p.xml\"");
    emitter.Play(0.0f);
    emitter.Shoot(5);
    EXPECT_EQ(emitter.GetLiveCount(), 3);
    EXPECT_FLOAT_EQ(emitter.GetAccumulator(), 2.0f);
    // A playing emitter emits the rest with its next emission.
    emitter.Reset();
    EXPECT_EQ(emitter.GetLiveCount(), 0);
    emitter.Update(0.016f);
    // Reset freed the slots and left 2 in the accumulator, so both owed particles appear in this
    // step.
    EXPECT_EQ(emitter.GetLiveCount(), 2);
    EXPECT_EQ(emitter.GetAccumulator(), 0.0f);
    // Stop discards what is left.
    emitter.Shoot(5);
    // Two of the three slots are taken, so one of the five fits and four stay owed.
    EXPECT_FLOAT_EQ(emitter.GetAccumulator(), 4.0f);
    emitter.Stop();
    EXPECT_EQ(emitter.GetAccumulator(), 0.0f);
    // Shoot works while stopped; a negative count shoots nothing.
    emitter.Reset();
    emitter.Shoot(1);
    EXPECT_EQ(emitter.GetLiveCount(), 1);
    emitter.Shoot(-7);
    EXPECT_EQ(emitter.GetLiveCount(), 1);
    EXPECT_EQ(emitter.GetAccumulator(), 0.0f);
}

TEST_F(ParticleTest, PlayDiscardsWhatTheFullPoolCouldNotTake)
{
    Write("p.xml", ParticleFile("count=\"3\"", "", "time=\"10\" max_time=\"10\"", "0"));
    ApplyLayout("path=\"p.xml\"");
    // The surplus comes from a Shoot before playback. If Play kept it, the first emission would
    // start with particles that were asked for earlier.
    emitter.Shoot(5);
    ASSERT_FLOAT_EQ(emitter.GetAccumulator(), 2.0f);
    emitter.Play(0.0f);
    EXPECT_EQ(emitter.GetAccumulator(), 0.0f);
    // Empties the slots, so that a full pool cannot be the reason why nothing appears.
    emitter.Reset();
    emitter.Update(0.016f); // rate 0: only a kept remainder could emit now
    EXPECT_EQ(emitter.GetLiveCount(), 0);
}

// Direction (cos a, -sin a): 0 degrees along +x, 90 towards the top of the screen; the turn rate
// turns the direction and the sprite with it.
TEST_F(ParticleTest, ParticlesFlyTheirDirectionAndSpin)
{
    const float pi = 3.14159265f;
    // Half a second at speed 100 covers 50 units. With a spin of pi/2 the heading after the step
    // is 45 degrees off, and 50 * cos 45 = 35.355. These numbers hold when the step turns the
    // particle first and moves it afterwards; moving first would end the fifth case at (50, 0).
    const struct
    {
        float degrees;
        float spin; // radians per second
        float x, y; // after 0.5 s at speed 100, from the origin
        bool turned; // the square's corners lie on the axes (turned by 45 degrees)
    } cases[] = {
        {0, 0, 50, 0, false},
        {90, 0, 0, -50, false},
        {180, 0, -50, 0, false},
        {270, 0, 0, 50, false},
        {0, pi / 2, 35.355f, -35.355f, true}, // a quarter turn per second: 45 degrees by the move
        {90, -pi / 2, 35.355f, -35.355f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees, spin " + std::to_string(c.spin));
        // to_string keeps six decimals, so pi / 2 reaches the file as 1.570796. The tolerances of
        // 0.1 below absorb that.
        const std::string spin = std::to_string(c.spin);
        const std::string angle = std::to_string(c.degrees);
        // A file of its own per case: the cache keeps what it read under a path.
        const std::string file = "fly_" + angle + "_" + spin + ".xml";
        // Minimum and maximum are equal in each group, which leaves nothing to chance. The
        // movement comes from the speed group, since the velocity group is 0, and the spin comes
        // from angular_velocity.
        Write(file, "<particles texture=\"\" count=\"1\">"
                         "<velocity velocity=\"0\" max_velocity=\"0\"/>"
                         "<angle angle=\"" + angle + "\" max_angle=\"" + angle + "\"/>"
                         "<size sizex=\"10\" maxsizex=\"10\" sizey=\"10\" maxsizey=\"10\" sizez=\"10\" maxsizez=\"10\"/>"
                         "<color><start r=\"255\" g=\"255\" b=\"255\" a=\"255\"/><mid r=\"255\" g=\"255\" b=\"255\" a=\"255\"/>"
                         "<end r=\"255\" g=\"255\" b=\"255\" a=\"255\"/></color>"
                         "<life_time time=\"10\" max_time=\"10\"/>"
                         "<angular_velocity velocity=\"" + spin + "\" max_velocity=\"" + spin + "\"/>"
                         "<speed speed=\"100\" max_speed=\"100\"/>"
                         "<emission_rate rate=\"0\"/><additive additive=\"false\"/></particles>");
        ApplyLayout("path=\"" + file + "\"");
        emitter.Shoot(1);
        ASSERT_EQ(emitter.GetLiveCount(), 1);
        // A single step on an emitter that was never played: living particles move on although
        // emission is stopped.
        emitter.Update(0.5f);
        const CParticle& particle = emitter.GetParticle(0);
        EXPECT_NEAR(particle.GetPosition().x, c.x, 0.1f);
        EXPECT_NEAR(particle.GetPosition().y, c.y, 0.1f);
        const TVZ::CSpriteMesh& mesh = particle.GetMesh();
        ASSERT_GE(mesh.GetVertexCount(), 4);
        float cx = 0.0f, cy = 0.0f; // the quad's centre (the vertices carry the half-pixel shift)
        for (int i = 0; i < 4; ++i)
        {
            cx += mesh.GetVertices()[i].x / 4;
            cy += mesh.GetVertices()[i].y / 4;
        }
        // The shift is the same on both axes, so the two offsets are compared with each other and
        // not with zero.
        EXPECT_NEAR(cx - particle.GetPosition().x, cy - particle.GetPosition().y, 1e-3f);
        for (int i = 0; i < 4; ++i)
        {
            const float dx = mesh.GetVertices()[i].x - cx;
            const float dy = mesh.GetVertices()[i].y - cy;
            // Turned by 45 degrees, a square of side 10 has its corners about 7.07 from the centre
            // and on the axes, so dx or dy is near zero. Unturned, both are 5 in size.
            if (c.turned)
                EXPECT_TRUE(std::fabs(dx) < 0.1f || std::fabs(dy) < 0.1f) << i << ": " << dx << ", " << dy;
            else
            {
                EXPECT_NEAR(std::fabs(dx), 5.0f, 0.1f) << i;
                EXPECT_NEAR(std::fabs(dy), 5.0f, 0.1f) << i;
            }
        }
        emitter.Reset();
    }
}

TEST_F(ParticleTest, WithoutPlayFromStartTheEmitterStaysStopped)
{
    Write("p.xml", ParticleFile());
    ApplyLayout("path=\"p.xml\"");
    EXPECT_TRUE(emitter.IsStopped());
    // These steps add up to 25 s. At rate 10 that would fill the pool of 20 many times over, so a
    // count of zero means that emission is off and not just slow.
    for (int i = 0; i < 100; ++i)
        emitter.Update(0.25f);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
}

TEST_F(ParticleTest, PreRunStepsCountDownThePlayTime)
{
    // At rate 30 a step of 0.033 s owes 0.99 of a particle, just short of one. The second step
    // reaches 1.98 and rounds up to two, and the next pair of steps repeats this. The steps run
    // inside ApplyLayout, as the test itself calls no Update.
    Write("p.xml", ParticleFile("count=\"20\"", "<pre_run rate=\"0.1\"/>", "time=\"10\" max_time=\"10\"", "30"));
    ApplyLayout("path=\"p.xml\" play_from_start=\"true\" play_time=\"2\"");
    // ceil(0.1 / 0.033) = 4 steps: two particles at the second step, two at the fourth.
    EXPECT_EQ(emitter.GetLiveCount(), 4);
    // Four steps take 0.132 s off the play time, which leaves 1.868 s.
    EXPECT_NEAR(emitter.GetPlayTime(), 2.0f - 4 * 0.033f, 1e-5f);
    EXPECT_FALSE(emitter.IsStopped());
}

TEST_F(ParticleTest, PlayTimeEndsEmissionAndParticlesFinishTheirLives)
{
    Write("p.xml", ParticleFile("count=\"100\"", "", "time=\"1\" max_time=\"1\"", "10"));
    ApplyLayout("path=\"p.xml\" play_from_start=\"true\" play_time=\"2\"");
    // A quarter of a second is exact in binary, so seven steps leave exactly 0.25 s of play time
    // and the eighth ends it without a rounding rest.
    for (int i = 0; i < 7; ++i)
        emitter.Update(0.25f);
    EXPECT_FALSE(emitter.IsStopped());
    emitter.Update(0.25f);
    EXPECT_TRUE(emitter.IsStopped());
    EXPECT_EQ(emitter.GetPlayTime(), 0.0f);
    // Stopping ends emission but keeps the living particles. Their life is 1 s, so the five
    // further steps of 0.25 s below outlast even the youngest.
    const int alive = emitter.GetLiveCount();
    EXPECT_GT(alive, 0);
    emitter.Update(0.25f);
    EXPECT_LE(emitter.GetLiveCount(), alive);
    for (int i = 0; i < 4; ++i)
        emitter.Update(0.25f);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
    EXPECT_EQ(CountAlive(), 0);
}

TEST_F(ParticleTest, ColourAndSizeOverLife)
{
    Write("p.xml", ParticleFile("count=\"1\"", "", "time=\"1\" max_time=\"1\"", "0"));
    ApplyLayout("path=\"p.xml\"");
    emitter.Shoot(1);
    // The reference is held across updates, so the particle has to stay in its slot, and it can
    // still be asked whether it is alive after its death.
    const CParticle& particle = emitter.GetParticle(0);
    struct SStep
    {
        float alpha;
        uint32_t packedAlpha;
        // The file gives sizes 4, 8 and 2 for start, middle and end, and alpha 255, 255 and 0. A
        // quarter through its life the particle is halfway from 4 to 8, which is 6; at three
        // quarters it is halfway from 8 to 2, which is 5. Alpha is then 127.5, and packing cuts it
        // to 127.
        float size;
    } steps[] = {{255.0f, 255, 6.0f}, {255.0f, 255, 8.0f}, {127.5f, 127, 5.0f}};
    for (const SStep& step : steps)
    {
        emitter.Update(0.25f);
        EXPECT_FLOAT_EQ(particle.GetColor().a, step.alpha);
        EXPECT_EQ(particle.GetPackedColor() >> 24, step.packedAlpha);
        EXPECT_FLOAT_EQ(particle.GetSize(), step.size);
    }
    EXPECT_TRUE(particle.IsAlive());
    // The fourth step brings the age to the full life of 1 s, and reaching it is enough to die.
    emitter.Update(0.25f);
    EXPECT_FALSE(particle.IsAlive());
    EXPECT_EQ(emitter.GetLiveCount(), 0);
}

TEST_F(ParticleTest, Zones)
{
    struct SCase
    {
        const char* zone;
        std::function<bool(const Vector&)> inside;
        // True where both coordinates must be whole numbers; for the circle and the oval that is
        // not asked.
        bool whole;
    } cases[] = {
        {"<zone type=\"circle\" p1=\"10\" p2=\"20\"/>",
         [](const Vector& p) {
             // Here p1 is the inner and p2 the outer radius of a ring. The margin of 0.01 allows
             // for rounding in the sine, cosine and root.
             const float r = std::sqrt(p.x * p.x + p.y * p.y);
             return r >= 9.99f && r <= 20.01f;
         },
         false},
        {"<zone type=\"oval\" p1=\"5\" p2=\"5\" p3=\"30\" p4=\"30\"/>",
         [](const Vector& p) { return std::fabs(p.x * p.x / 900.0f + p.y * p.y / 25.0f - 1.0f) < 0.01f; }, false},
        {"<zone type=\"rectangle\" p1=\"40\" p2=\"20\"/>",
         [](const Vector& p) { return std::fabs(p.x) <= 20.0f && std::fabs(p.y) <= 10.0f; }, true},
        {"<zone type=\"rectangle_border\" p1=\"20\" p2=\"10\" p3=\"40\" p4=\"30\"/>",
         [](const Vector& p) {
             // The inner rectangle is 20 by 10 and the outer 40 by 30, both centred on the origin,
             // so the limits are half of those sizes. The inner test is strict, which lets a
             // particle start on the inner edge itself.
             const bool inOuter = std::fabs(p.x) <= 20.0f && std::fabs(p.y) <= 15.0f;
             const bool inInner = std::fabs(p.x) < 10.0f && std::fabs(p.y) < 5.0f;
             return inOuter && !inInner;
         },
         true},
        {"", [](const Vector& p) { return p.x == 0.0f && p.y == 0.0f; }, true},
    };
    int file = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.zone);
        // A file of its own per case: the cache keeps what it read under a path.
        const std::string path = "zone" + std::to_string(++file) + ".xml";
        Write(path, ParticleFile("count=\"60\"", c.zone, "time=\"10\" max_time=\"10\"", "0"));
        // Loading replaces the pool, so a case needs no Reset after the 60 particles of the one
        // before.
        emitter.LoadFromFile(path);
        emitter.Shoot(60);
        ASSERT_EQ(emitter.GetLiveCount(), 60);
        std::set<std::pair<int, int>> quadrants;
        for (int i = 0; i < 60; ++i)
        {
            const Vector p = emitter.GetParticle(i).GetPosition();
            EXPECT_TRUE(c.inside(p)) << p.x << ", " << p.y;
            if (c.whole)
            {
                EXPECT_EQ(p.x, std::trunc(p.x));
                EXPECT_EQ(p.y, std::trunc(p.y));
            }
            // Records the sign of x and of y. A point on an axis gives a 0 and so a pair of its
            // own, which makes nine pairs possible; four different ones are enough to show a
            // spread.
            quadrants.insert({p.x > 0.0f ? 1 : (p.x < 0.0f ? -1 : 0), p.y > 0.0f ? 1 : (p.y < 0.0f ? -1 : 0)});
        }
        // Spread over the zone, not stuck in one place (except the origin zone).
        if (c.zone[0] != '\0')
        {
            EXPECT_GE(quadrants.size(), 4u);
        }
    }
}

// A zone set by code places particles exactly as the same zone in a particle file.
TEST_F(ParticleTest, ZoneSetByCodeIsTheFilesZone)
{
    struct SCase
    {
        const char* zone;
        int type;
        float p1, p2, p3, p4;
    } cases[] = {
        {"<zone type=\"circle\" p1=\"0\" p2=\"25\"/>", TVZ::tarvel::particles::ZoneType_Circle, 0, 25, 0, 0},
        {"<zone type=\"oval\" p1=\"5\" p2=\"8\" p3=\"30\" p4=\"32\"/>", TVZ::tarvel::particles::ZoneType_Oval, 5, 8,
         30, 32},
        {"<zone type=\"rectangle\" p1=\"40\" p2=\"20\"/>", TVZ::tarvel::particles::ZoneType_Rectangle, 40, 20, 0, 0},
        {"<zone type=\"rectangle_border\" p1=\"20\" p2=\"10\" p3=\"40\" p4=\"30\"/>",
         TVZ::tarvel::particles::ZoneType_RectangleBorder, 20, 10, 40, 30},
        {"", TVZ::tarvel::particles::ZoneType_None, 7, 7, 7, 7},
    };
    // Reset has to come first, because the 30 particles of the last run fill the pool. Seeding
    // right before Shoot gives both runs the same random sequence, so the positions must match to
    // the last bit, which also means that both zones draw their numbers in the same order.
    auto positions = [this] {
        emitter.Reset();
        TVZ::SRand(99);
        emitter.Shoot(30);
        std::vector<std::pair<float, float>> at;
        for (int i = 0; i < 30; ++i)
            at.emplace_back(emitter.GetParticle(i).GetPosition().x, emitter.GetParticle(i).GetPosition().y);
        return at;
    };
    // This ring from 60 to 90 shares no point with the zones of the cases, so a SetZone without
    // effect would show up as different positions.
    Write("plain.xml", ParticleFile("count=\"30\"", "<zone type=\"circle\" p1=\"60\" p2=\"90\"/>"));
    int file = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.zone);
        const std::string path = "coded" + std::to_string(++file) + ".xml";
        Write(path, ParticleFile("count=\"30\"", c.zone));
        emitter.LoadFromFile(path);
        const auto fromFile = positions();
        emitter.LoadFromFile("plain.xml");
        // For the last case the four sevens have to be ignored, as a particle without a zone
        // starts at the origin.
        emitter.SetZone(c.type, c.p1, c.p2, c.p3, c.p4);
        EXPECT_EQ(emitter.GetZoneType(), c.type);
        EXPECT_EQ(positions(), fromFile);
    }

    // The zones that have setters of their own, and unknown kinds: an error line, the zone kept.
    emitter.LoadFromFile("plain.xml");
    for (int type : {5, 6, -1, 7})
    {
        // A fresh capture for each type, so that one error line cannot count for the types after
        // it.
        ConsoleCapture console;
        emitter.SetZone(type, 1, 2, 3, 4);
        EXPECT_TRUE(console.HasErrors()) << type;
        EXPECT_EQ(emitter.GetZoneType(), TVZ::tarvel::particles::ZoneType_Circle);
    }
    // The ring starts at radius 60, so the refused calls changed the parameters as little as the
    // type.
    for (const auto& [x, y] : positions())
        EXPECT_GE(std::sqrt(x * x + y * y), 59.9f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles)
{
    Write("p.xml", ParticleFile("count=\"10\"", "<zone type=\"circle\" p1=\"0\" p2=\"50\"/>",
                                "time=\"1\" max_time=\"3\"", "0"));
    ApplyLayout("path=\"p.xml\"");
    auto shoot = [this](unsigned seed) {
        // The pool of ten must be emptied before the second and third run, or Shoot would find no
        // free slot.
        emitter.Reset();
        TVZ::SRand(seed);
        emitter.Shoot(10);
        std::vector<float> values;
        for (int i = 0; i < 10; ++i)
        {
            values.push_back(emitter.GetParticle(i).GetPosition().x);
            values.push_back(emitter.GetParticle(i).GetLife());
        }
        return values;
    };
    const std::vector<float> first = shoot(7);
    EXPECT_EQ(shoot(7), first);
    EXPECT_NE(shoot(8), first);
    // The values alternate between x and life, so the odd entries are the lives, drawn between
    // time 1 and max_time 3.
    for (size_t i = 1; i < first.size(); i += 2)
    {
        EXPECT_GE(first[i], 1.0f);
        EXPECT_LE(first[i], 3.0f);
    }
}

TEST_F(ParticleTest, MissingFileGivesNineLinesAndAnEmptyEmitter)
{
    ConsoleCapture console;
    ApplyLayout("path=\"xml/effects/none.xml\" play_from_start=\"true\"");
    // One line for the file, then one for each of the nine groups it should have held, in this
    // order. A missing zone or pre_run gives no line.
    const Lines expected = {
        "ERROR: No such file - xml/effects/none.xml",       "ERROR: velocity param is not exist",
        "ERROR: angle param is not exist",                  "ERROR: size param is not exist",
        "ERROR: color param is not exist",                  "ERROR: life_time param is not exist",
        "ERROR: angular_velocity param is not exist",       "ERROR: speed param is not exist",
        "ERROR: emission_rate param is not exist",          "ERROR: additive param is not exist",
    };
    EXPECT_EQ(console.Lines(), expected);
    EXPECT_EQ(emitter.GetCount(), 0);
    EXPECT_EQ(emitter.GetPoolSize(), 0);
    // The layout asked for play from the start, but with no slots both calls must come back
    // without emitting.
    emitter.Shoot(5);
    emitter.Update(0.25f);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
    EXPECT_EQ(emitter.Draw(), TVZ::tarvel::ui::RC_CONTINUE);
}

TEST_F(ParticleTest, HugeAndNegativeCountsAreClamped)
{
    // One capture spans both loads, so the two messages are checked together and in order.
    ConsoleCapture console;
    Write("huge.xml", ParticleFile("count=\"2000000000\""));
    emitter.LoadFromFile("huge.xml");
    // The count is cut to the limit before it decides the pool size, so two billion particles are
    // never allocated.
    EXPECT_EQ(emitter.GetPoolSize(), TVZ::tarvel::particles::CEmmiterWidget::kMaxParticles);
    Write("negative.xml", ParticleFile("count=\"-5\""));
    emitter.LoadFromFile("negative.xml");
    EXPECT_EQ(emitter.GetPoolSize(), 0);
    EXPECT_EQ(console.Lines(), (Lines{"ERROR: particle count 2000000000 is out of range (0 to 10000)",
                                      "ERROR: particle count -5 is out of range (0 to 10000)"}));
    emitter.Shoot(3);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
}

TEST_F(ParticleTest, HugePreRunIsBounded)
{
    // At 0.033 s a step, 1e30 seconds would not end in practice. That the test returns at all
    // shows a cap on the steps, and the full pool shows that the pre-run still did its work.
    Write("p.xml", ParticleFile("count=\"5\"", "<pre_run rate=\"1e30\"/>"));
    ApplyLayout("path=\"p.xml\" play_from_start=\"true\"");
    EXPECT_EQ(emitter.GetLiveCount(), 5);
}

TEST_F(ParticleTest, MaskZone)
{
    Write("p.xml", ParticleFile("count=\"10\"", "", "time=\"10\" max_time=\"10\"", "100"));
    ApplyLayout("path=\"p.xml\"");
    emitter.Play(0.0f);
    // Without a set cell nothing is emitted and nothing hangs.
    emitter.SetMaskZone(std::vector<unsigned char>(12, 0), 4, 3);
    emitter.Shoot(3);
    // At rate 100 this step asks for 25 more particles on top of the three shot, and none of them
    // finds a cell.
    emitter.Update(0.25f);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
    // One set cell: every particle starts at its column and row.
    std::vector<unsigned char> cells(12, 0);
    // Cells are stored row by row, so column 2 of row 1 in a mask 4 wide is index 6.
    cells[1 * 4 + 2] = 1;
    emitter.SetMaskZone(cells, 4, 3);
    emitter.Shoot(3);
    // Exactly three: none of the requests made under the empty mask turns up here.
    ASSERT_EQ(emitter.GetLiveCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(emitter.GetParticle(i).GetPosition().x, 2.0f);
        EXPECT_EQ(emitter.GetParticle(i).GetPosition().y, 1.0f);
    }
    // A large sparse mask still ends every draw.
    emitter.Reset();
    std::vector<unsigned char> sparse(1000 * 1000, 0);
    // The set cell is the last of a million. Picking cells blindly until one is set would take
    // about a million tries per particle.
    sparse[999 * 1000 + 999] = 1;
    emitter.SetMaskZone(sparse, 1000, 1000);
    emitter.Shoot(10);
    EXPECT_EQ(emitter.GetLiveCount(), 10);
    EXPECT_EQ(emitter.GetParticle(9).GetPosition().x, 999.0f);
    // A mask shorter than its size reads as empty cells.
    emitter.Reset();
    // Two bytes cover columns 0 and 1 of row 0, which is why y must be 0 below. The other 2498
    // cells lie beyond the end of the vector and must not be read.
    emitter.SetMaskZone(std::vector<unsigned char>(2, 1), 50, 50);
    emitter.Shoot(4);
    EXPECT_EQ(emitter.GetLiveCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(emitter.GetParticle(i).GetPosition().y, 0.0f);
}

TEST_F(ParticleTest, PointsZoneStopsWhenThePointsRunOut)
{
    Write("p.xml", ParticleFile("count=\"10\"", "", "time=\"10\" max_time=\"10\"", "100"));
    ApplyLayout("path=\"p.xml\"");
    emitter.SetOrigin(Vector(100.0f, 0.0f));
    // Set after the layout, because loading a file brings in that file's own zone. The points are
    // relative to the origin: (1, 2) from (100, 0) starts a particle at (101, 2).
    emitter.SetPointsZone({Vector(1.0f, 2.0f), Vector(3.0f, 4.0f)});
    emitter.Play(0.0f);
    // Each point serves one particle, in the order given. The third request finds none left and
    // stops the emitter, which is playing at that moment.
    emitter.Shoot(5);
    EXPECT_EQ(emitter.GetLiveCount(), 2);
    EXPECT_EQ(emitter.GetParticle(0).GetPosition(), Vector(101.0f, 2.0f));
    EXPECT_EQ(emitter.GetParticle(1).GetPosition(), Vector(103.0f, 4.0f));
    EXPECT_TRUE(emitter.IsStopped());
    // Still playing, the emitter would owe 25 particles for this step.
    emitter.Update(0.25f);
    EXPECT_EQ(emitter.GetLiveCount(), 2);
}

TEST_F(ParticleTest, SetCountStaysWithinThePool)
{
    Write("p.xml", ParticleFile("count=\"5\""));
    ApplyLayout("path=\"p.xml\"");
    // The pool keeps the size it got from the file, and a larger count is cut down to it.
    emitter.SetCount(50);
    EXPECT_EQ(emitter.GetCount(), 5);
    emitter.Shoot(5);
    EXPECT_EQ(emitter.GetLiveCount(), 5);
    // Lowering the count also removes the living particles above it, and a negative count is taken
    // as 0.
    emitter.SetCount(2);
    EXPECT_EQ(emitter.GetCount(), 2);
    EXPECT_EQ(emitter.GetLiveCount(), 2);
    EXPECT_EQ(CountAlive(), 2);
    emitter.SetCount(-1);
    EXPECT_EQ(emitter.GetCount(), 0);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
    emitter.Update(0.25f);
    // The slots outlived the count of zero, so the count can go back up to five without loading
    // again.
    emitter.SetCount(5);
    emitter.Shoot(5);
    EXPECT_EQ(emitter.GetLiveCount(), 5);
}

TEST_F(ParticleTest, AdditiveSetsTheBlendModeAndFalseKeepsTheLayouts)
{
    Write("add.xml", TVZ::ReplaceString(ParticleFile(), "additive=\"false\"", "additive=\"true\"", false));
    Write("plain.xml", ParticleFile());
    ApplyLayout("path=\"plain.xml\" blend=\"screen\"");
    EXPECT_EQ(emitter.GetBlendMode(), BLEND_SCREEN);
    // The layout asks for screen again, and an additive file wins over it.
    ApplyLayout("path=\"add.xml\" blend=\"screen\"");
    EXPECT_EQ(emitter.GetBlendMode(), BLEND_ADD);
}

TEST_F(ParticleTest, ParticlesMoveAndScaleWithTheEmitter)
{
    Write("p.xml", ParticleFile("count=\"1\""));
    ApplyLayout("path=\"p.xml\"");
    emitter.Shoot(1);
    // A step of zero seconds builds the vertices without ageing or moving the particle.
    emitter.Update(0.0f);
    // The pointer is read again after later updates, so the mesh must refill the same vertex
    // memory.
    const TVZ::SVertex* v = emitter.GetParticle(0).GetMesh().GetVertices();
    const float x = v[0].x;
    const float width = v[1].x - v[0].x;
    // The start size is 4. The file picks a random direction, yet the quad's top edge lies along
    // x, because the direction alone does not turn the sprite.
    EXPECT_FLOAT_EQ(width, 4.0f);
    emitter.SetPosition(Vector(100.0f, 0.0f));
    emitter.Update(0.0f);
    EXPECT_FLOAT_EQ(v[0].x, x + 100.0f);
    emitter.SetScaleOne(2.0f);
    emitter.Update(0.0f);
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 8.0f);
}

TEST_F(ParticleTest, SecondFileReplacesThePoolAndGivesTheTextureBack)
{
    // The content is no image. The test needs the resource entry and its reference count, not the
    // pixels.
    Write("dot.png", "not decoded here");
    Write("a.xml", TVZ::ReplaceString(ParticleFile("count=\"8\""), "texture=\"\"", "texture=\"dot.png\"", false));
    Write("b.xml", ParticleFile("count=\"3\""));
    emitter.LoadFromFile("a.xml");
    TVZ::IResource* texture = TVZ::CResourceManager::GetDefault()->FindResource("dot.png");
    ASSERT_NE(texture, nullptr);
    // One reference is held for the whole emitter, not one for each of the eight particles.
    EXPECT_EQ(texture->GetRefCount(), 1);
    emitter.Shoot(8);
    EXPECT_EQ(emitter.GetLiveCount(), 8);
    emitter.LoadFromFile("b.xml");
    EXPECT_EQ(emitter.GetPoolSize(), 3);
    EXPECT_EQ(emitter.GetLiveCount(), 0);
    // The entry is still read at a count of zero, so the cache has to keep it after the last user
    // lets go.
    EXPECT_EQ(texture->GetRefCount(), 0);
}
