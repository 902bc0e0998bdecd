#include "collada/loading_progress.h"

#include "app/demo_app.h"

namespace nsDedoZudazu::nsColladaParser {

// Documents are also read where no application object exists (tools, tests): no step is drawn then.
void reportLoadingStep() {
    if (DemoApp* app = DemoApp::instance())
        app->loadingStep();
}

} // namespace nsDedoZudazu::nsColladaParser
