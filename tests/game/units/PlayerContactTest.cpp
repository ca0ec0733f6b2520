// The courier's contacts: its three checks (collect a piece, deliver to a receiver of the
// carried kind, take a sender's waiting parcel) with what each one does and in what order,
// taking a parcel when its flight lands, and a real walk into a sender through physics.
#include <gtest/gtest.h>

#include "engine/core/Api.h"
#include "tests/game/units/UnitsFixture.h"

namespace hexpress::test {
namespace {

using Strings = std::vector<std::string>;

// Checks what one contact of the courier does, mostly by calling HandleContact directly so that no
// physics is involved. The table test sets the hands, makes the contact, sorts the flights it
// launched by whether they have a receiver, then steps a frame to see what disappeared. The tests
// after it cover what a single contact can't show: the order of announcements, the time a parcel
// spends in the air, two flights at once and losing a parcel by changing city. The last one walks
// the courier into a sender through the physics step.
enum class Other { Coin, BoxReceiver, EnvelopeReceiver, Sender, EmptySender, Untagged };
enum class Carry { Nothing, Box, Envelope };

// The expectations are read at two moments. Flights, losses and hands are compared straight after
// the contact; pieceGone and senderEmptied only after one more frame.
struct ContactCase {
  const char* name;
  Carry carrying;
  Other other;
  bool pieceGone;
  int flightsToReceiver, flightsToCourier;
  Strings lost;        // kinds announced lost
  bool carryingAfter;  // the courier still holds a parcel
  // Always about the first sender, whichever object was touched, so the other rows also prove that
  // its parcel was left alone.
  bool senderEmptied;
};

class Contact : public ::testing::TestWithParam<ContactCase> {
 protected:
  void SetUp() override {
    SceneOptions o;
    o.senders = {{"Sender", {10, 0, 0}, &f.content.box, true}, {"EmptySender", {-10, 0, 0}, &f.content.box, false}};
    o.receivers = {{"BoxReceiver", {0, 0, 10}, &f.content.box}, {"EnvelopeReceiver", {0, 0, -10}, &f.content.envelope}};
    f.options = o;
    f.Load();
    // A sender that spawns on start shows its parcel in its first frame, and the tests need that
    // parcel waiting.
    f.Frame();
    f.s().controller->ON_PLAYER_LOST_PARCEL.Add([this](const ParcelConfig* p) { lost.push_back(p->ID); });
  }
  hx::GameObject& OtherObject(Other other) {
    switch (other) {
      case Other::Coin:
        return *hx::Instantiate(&f.content.coinSkin, hx::Vec3(0, 3, 0), hx::math::Identity());
      case Other::BoxReceiver:
        return f.s().receivers[0]->gameObject();
      case Other::EnvelopeReceiver:
        return f.s().receivers[1]->gameObject();
      case Other::Sender:
        return f.s().senders[0]->gameObject();
      case Other::EmptySender:
        return f.s().senders[1]->gameObject();
      case Other::Untagged:
        return *f.engine().scene().CreateObject("Stone");
    }
    // The switch returns for all six values; this line only gives a value outside them a result.
    return *f.engine().scene().CreateObject("Stone");
  }

  UnitsFixture f;
  Strings lost;
};

TEST_P(Contact, DoesWhatItsCheckSays) {
  const ContactCase& c = GetParam();
  PlayerView& courier = *f.s().courier;
  // The hands are filled through the controller's event, without a throw, so the flights counted
  // below come from the contact alone.
  if (c.carrying != Carry::Nothing)
    f.s().controller->OnPlayerGetParcelFireEvent(c.carrying == Carry::Box ? &f.content.box : &f.content.envelope);
  hx::GameObject& other = OtherObject(c.other);
  // Taken before the contact because a collected piece is destroyed; the Ref can then be asked
  // whether it still exists, which the plain reference can't.
  hx::Ref<hx::GameObject> otherRef = &other;
  SenderView& sender = *f.s().senders[0];
  hx::Ref<hx::GameObject> senderParcel = sender.skinParcel;
  // Without a parcel at the start, senderEmptied would look true for a contact that did nothing.
  ASSERT_TRUE(senderParcel);

  courier.HandleContact(other);
  int toReceiver = 0, toCourier = 0;
  for (ParcelController* flight : f.Flights()) {
    // The throw has begun inside HandleContact itself, before any frame has run.
    ASSERT_TRUE(flight->InFlight());
    (flight->GetReceiver() ? toReceiver : toCourier)++;
  }
  EXPECT_EQ(toReceiver, c.flightsToReceiver);
  EXPECT_EQ(toCourier, c.flightsToCourier);
  EXPECT_EQ(lost, c.lost);
  EXPECT_EQ(courier.PlayerHasParcel(), c.carryingAfter);
  f.Frame();
  EXPECT_EQ(!otherRef, c.pieceGone);
  EXPECT_EQ(!senderParcel, c.senderEmptied);
  // The sender offers its kind again later: its own model keeps the kind.
  EXPECT_EQ(sender.parcelModel.Config(), &f.content.box);
}

// Neighbouring rows differ in one thing. Carrying a box to the box receiver gives one flight to a
// receiver, the loss of "box" and empty hands; the same box at the envelope receiver gives no
// flight, no loss and full hands.
INSTANTIATE_TEST_SUITE_P(
    Cases, Contact,
    ::testing::Values(
        ContactCase{"CoinIsCollected", Carry::Nothing, Other::Coin, true, 0, 0, {}, false, false},
        ContactCase{"CoinWhileCarrying", Carry::Box, Other::Coin, true, 0, 0, {}, true, false},
        ContactCase{"DeliversTheCarriedKind", Carry::Box, Other::BoxReceiver, false, 1, 0, {"box"}, false, false},
        ContactCase{"ReceiverOfAnotherKind", Carry::Box, Other::EnvelopeReceiver, false, 0, 0, {}, true, false},
        ContactCase{"ReceiverWithEmptyHands", Carry::Nothing, Other::BoxReceiver, false, 0, 0, {}, false, false},
        ContactCase{"TakesTheWaitingParcel", Carry::Nothing, Other::Sender, false, 0, 1, {}, false, true},
        ContactCase{"SenderWhileCarrying", Carry::Envelope, Other::Sender, false, 0, 0, {}, true, false},
        ContactCase{"SenderWithoutAParcel", Carry::Nothing, Other::EmptySender, false, 0, 0, {}, false, false},
        ContactCase{"UntaggedIsIgnored", Carry::Box, Other::Untagged, false, 0, 0, {}, true, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Reuses the scene and the list of losses for tests without a table, under a suite name of its
// own. No parameter is set here, so GetParam must not be called.
class Contacts : public Contact {};

TEST_F(Contacts, DeliveryThrowsFirstThenAnnouncesTheLossAndEmptiesTheHandsAtOnce) {
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  // Capture starts after the pickup, so its lines can't mix with those of the delivery.
  hx::LogCapture log;
  f.s().courier->HandleContact(f.s().receivers[0]->gameObject());
  EXPECT_EQ(Lines(log, "TAKE"), Strings{"TAKE"});
  const auto& lines = log.Lines();
  // Index of the first line with exactly this text, or -1. TAKE is already known to be there, so
  // if either later line is missing, the comparison with it on the right fails.
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text == text) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(at("TAKE"), at("GameController. OnPlayerLostParcelFireEvent"));
  EXPECT_LT(at("GameController. OnPlayerLostParcelFireEvent"), at("anim Courier lost parcel"));
  // Empty-handed from that moment: a sender touched next in the same step hands over.
  f.s().courier->HandleContact(f.s().senders[0]->gameObject());
  // The delivered box is still in the air, and the sender's parcel has joined it.
  EXPECT_EQ(f.Flights().size(), 2u);
}

TEST_F(Contacts, PickupIsAnnouncedOnlyWhenTheFlightLands) {
  std::vector<const ParcelConfig*> got;
  f.s().controller->ON_PLAYER_GET_PARCEL.Add([&](const ParcelConfig* p) { got.push_back(p); });
  hx::LogCapture log;
  f.s().courier->HandleContact(f.s().senders[0]->gameObject());
  f.Frames(41);  // 0.683 s
  EXPECT_TRUE(got.empty());
  // From the touch to the landing the hands count as empty, which is what lets a second sender be
  // touched in the next test.
  EXPECT_FALSE(f.s().courier->PlayerHasParcel());
  f.Frame();  // 0.7 s
  EXPECT_EQ(got, (std::vector<const ParcelConfig*>{&f.content.box}));
  EXPECT_TRUE(f.s().courier->PlayerHasParcel());
  EXPECT_TRUE(f.s().courier->skinParcel);
  EXPECT_EQ(Lines(log, "anim Courier"), (Strings{"anim Courier get parcel", "anim Courier has parcel on"}));
}

TEST_F(Contacts, TwoSendersInOneFlightTimeTheLastLandingWins) {
  // A second sender of another kind, touched while the first parcel is still in the air.
  SenderView& first = *f.s().senders[0];
  SenderView& second = *f.s().senders[1];
  // This sender started without a parcel. Its kind is set first, then the skin is built from the
  // model, which gives it one to hand over.
  second.parcelModel.SetConfig(&f.content.envelope);
  second.UpdateParcelSkin(second.parcelModel);
  std::vector<const ParcelConfig*> got;
  f.s().controller->ON_PLAYER_GET_PARCEL.Add([&](const ParcelConfig* p) { got.push_back(p); });
  f.s().courier->HandleContact(first.gameObject());
  // 10 frames are 0.17 s of the first flight's 0.7, so the two overlap. The second lands about 52
  // frames after the first touch, within the 70 that are run.
  f.Frames(10);
  f.s().courier->HandleContact(second.gameObject());
  f.Frames(60);
  EXPECT_EQ(got, (std::vector<const ParcelConfig*>{&f.content.box, &f.content.envelope}));
  EXPECT_EQ(f.s().courier->parcelModel.Config(), &f.content.envelope);
}

TEST_F(Contacts, KindMissingFromTheGameIsReportedAndNotTaken) {
  hx::LogCapture log;
  // The stray kind goes in by the same event as a valid one, so the refusal happens behind the
  // event and not in the contact checks.
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.stray);
  EXPECT_EQ(log.Count("WARNING. PARCEL stray WAS NOT FOUND."), 1u);
  EXPECT_FALSE(f.s().courier->PlayerHasParcel());
}

TEST_F(Contacts, LosingTheParcelTheOtherWaysOnlyWhenCarrying) {
  CityConfig elsewhere;
  elsewhere.ID = "elsewhere";
  elsewhere.airportPlayerPosition = {3, 0, 4};
  f.s().model->currentCityModel.SetConfig(&elsewhere);  // empty-handed: nothing is raised
  EXPECT_TRUE(lost.empty());
  EXPECT_EQ(f.s().courier->transform().position(), hx::Vec3(3, 0, 4));  // walked to the airport
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.envelope);
  CityConfig another;
  another.ID = "another";
  // The same change of city as above, now with full hands: the loss is raised once, with the
  // carried kind.
  f.s().model->currentCityModel.SetConfig(&another);
  EXPECT_EQ(lost, Strings{"envelope"});
  EXPECT_FALSE(f.s().courier->PlayerHasParcel());
}

TEST_F(Contacts, WalkingIntoASenderThroughPhysicsStartsTheThrow) {
  // The stick pushed up walks the courier along +z into the sender in front of it.
  hx::Transform& sender = f.s().senders[0]->transform();
  // The sender is put on the courier's +z axis, so that pushing the stick straight up is enough to
  // reach it.
  sender.SetPosition({0, 0, 4});
  f.s().courier->transform().SetPosition({0, 0, 0});
  f.Frame();
  Joystick& stick = *f.s().stick;
  stick.IsTouched = true;
  stick.Vertical = 1;
  // At 5 units a second the 2.9 units to the contact take about 35 frames; 120 is only the limit
  // for giving up.
  EXPECT_TRUE(f.RunUntil([&] { return !f.Flights().empty(); }, 120));
  // Contact came with the boxes overlapping: sender 1 wide, courier 1.2 wide, 4 apart.
  EXPECT_NEAR(f.s().courier->transform().position().z, 4 - 1.1f, 0.2f);
  stick.IsTouched = false;
  // One second, enough for the 0.7 s flight to land in the courier's hands.
  f.Frames(60);
  EXPECT_TRUE(f.s().courier->PlayerHasParcel());
}

}  // namespace
}  // namespace hexpress::test
