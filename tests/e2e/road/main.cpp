// The application as it starts from its entry, with the road walking it: every
// place of RoadPlaces, every control there, every popup they open. Prints one line
// per place and "road: FAIL ..." per fault, then quits the application the way its
// menu does; the exit code is 0 only when the road found nothing.
#include "RoadLaunch.h"
#include "RoadPlaces.h"
#include "RoadWalker.h"

#include "app/QivletConfigPlugins.h"
#include "studio/QivletStudioPresentation.h"

#include <QCoreApplication>

#include <algorithm>

int main(int argc, char* argv[])
{
    return RoadLaunch::run(argc, argv, RoadWalker::note, [](QivletConfigApp&, RoadScene& scene, RoadInput& input) {
        // qivlet-road [--verbose] [place ...]: only the places whose names hold one of
        // the words given, each control tried noted with --verbose.
        QStringList words = QCoreApplication::arguments().mid(1);
        const bool verbose = words.removeAll(QStringLiteral("--verbose")) > 0;
        QList<RoadPlace> places;
        const bool standalone = studioPresentationFromEnvironment() == QivletStudioPresentation::standalone;
        for (const RoadPlace& place : standalone ? RoadPlaces::standaloneStudio() : RoadPlaces::all())
            if (words.isEmpty() || std::any_of(words.begin(), words.end(), [&](const QString& word) { return place.name.contains(word); }))
                places.append(place);
        RoadWalker walker(scene, input, RoadPlaces::neverClicked());
        walker.setVerbose(verbose);
        return walker.walk(places);
    });
}
