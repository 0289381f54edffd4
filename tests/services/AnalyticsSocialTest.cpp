/*
 * Runs the analytics, social and Firebase managers in a headless world and compares the lines that
 * the recording services write to the call log. Each world starts with its own log, and the social
 * client can be told to finish its start-up at once or later, which lets the tests choose when the
 * callback arrives.
 */
#include "services/FacebookManager.h"
#include "services/FirebaseController.h"
#include "services/GameAnalyticsManager.h"
#include "services/ServicesTestSupport.h"

namespace tp::test {
namespace {

TEST(Analytics, InitialisedBeforeTheFirstFrameThenProgressionEventsByLevel) {
  ServicesWorld w;
  auto& ga = w.Make<GameAnalyticsManager>("Analytics");
  EXPECT_EQ(GameAnalyticsManager::Instance(), &ga);
  EXPECT_EQ(w.Calls().Count("analytics.init"), 0u);
  // Nothing is sent on creation. The second step shows that later frames do not initialise again.
  w.platform.Step();
  w.platform.Step();
  EXPECT_EQ(w.Calls().Count("analytics.init"), 1u);

  struct Case {
    const char* method;
    int level;
    const char* line;
  };
  const Case cases[] = {
      {"SendLevelStartEvent", 3, "analytics.progression start Level_3"},
      {"SendLevelCompleteEvent", 3, "analytics.progression complete Level_3"},
      {"SendLevelFailEvent", 3, "analytics.progression fail Level_3"},
      {"SendLevelStartEvent", 12, "analytics.progression start Level_12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Cleared so that the comparison below sees this call alone and would catch an extra line.
    w.Calls().Clear();
    ASSERT_TRUE(ga.CallMethod(c.method, c.level));
    EXPECT_EQ(w.Calls().Lines(), std::vector<std::string>{c.line});
  }
  ga.StartGASession();
  ga.EndGASession();
  EXPECT_EQ(w.Calls().With("analytics.session"),
            (std::vector<std::string>{"analytics.session start", "analytics.session end"}));
}

TEST(Social, ActivationsAreReportedOnlyOnceTheClientIsReady) {
  struct Case {
    const char* name;
    bool readyAtOnce;
    std::vector<std::string> afterCreate;  // social lines after creation
    std::vector<std::string> afterResume;  // and after a pause and resume
  };
  const Case cases[] = {
      {"ready at once",
       true,
       {"social.init", "social.ready", "social.activate"},
       {"social.init", "social.ready", "social.activate", "social.activate"}},
      {"still initialising", false, {"social.init"}, {"social.init"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesWorld w;
    // Must be set before the manager is made, because creating it already starts the client.
    w.platform.Recorded().social.completeAtOnce = c.readyAtOnce;
    w.Make<FacebookManager>("Social");
    EXPECT_EQ(w.Calls().With("social."), c.afterCreate);
    w.engine.SetPaused(true);
    // Only the resume can report an activation, and only with a ready client; a resume before that
    // is dropped, not queued. That is why CompleteInit below yields one activation and not two.
    w.engine.SetPaused(false);
    EXPECT_EQ(w.Calls().With("social."), c.afterResume);
    if (!c.readyAtOnce) {
      // When it finishes later, that first activation is reported by the callback.
      w.platform.Recorded().social.CompleteInit();
      EXPECT_EQ(w.Calls().With("social."),
                (std::vector<std::string>{"social.init", "social.ready", "social.activate"}));
    }
  }
}

TEST(Social, ACallbackAfterTheManagerIsGoneDoesNothing) {
  ServicesWorld w;
  w.platform.Recorded().social.completeAtOnce = false;
  auto& fb = w.Make<FacebookManager>("Social");
  // `fb` must not be used from here on. The callback given to the client outlives the manager, so
  // it has to notice that its owner is gone before it reports anything.
  w.engine.Destroy(&fb.GetSceneObject());
  w.platform.Step();
  w.platform.Recorded().social.CompleteInit();
  EXPECT_EQ(w.Calls().Count("social.activate"), 0u);
}

TEST(Firebase, ReservesStateOnly) {
  ServicesWorld w;
  // Creating the controller registers the instance but makes no service call, so the log stays
  // empty.
  auto& fc = w.Make<FirebaseController>("Firebase");
  EXPECT_EQ(FirebaseController::Instance(), &fc);
  EXPECT_FALSE(fc.isFirebaseInitialized);
  EXPECT_TRUE(FirebaseController::myDeviceFCMToken.empty());
  EXPECT_TRUE(w.Calls().Lines().empty());
}

}  // namespace
}  // namespace tp::test
