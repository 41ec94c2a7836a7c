// The application as it starts from its entry, with a user taking one journey
// through it (qivlet-journey <journey>, see Journeys.h). Prints a line per step and
// "journey: FAIL ..." per fault, then quits the application the way its menu does;
// the exit code is 0 only when the journey went as it should.
#include "JourneyUser.h"
#include "Journeys.h"

#include "../road/RoadLaunch.h"

#include "app/QivletConfigPlugins.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    return RoadLaunch::run(argc, argv, JourneyUser::note, [](QivletConfigApp& app, RoadScene& scene, RoadInput& input) {
        const QString name = QCoreApplication::arguments().value(1);
        const Journeys::Journey journey = Journeys::named(name);
        if (!journey) {
            JourneyUser::note(QStringLiteral("FAIL [%1] no such journey; the journeys: %2")
                                  .arg(name, Journeys::names().join(QStringLiteral(", "))));
            return 1;
        }
        JourneyUser user(name, app, scene, input);
        journey(user);
        return user.faults();
    });
}
