// The scene file: any bytes either load as a scene of the game's own objects or fail with an
// AssetError that names the file.
#include <string>

#include "FuzzSupport.h"
#include "GameFuzzRun.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFormat.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::GameRun& run = fuzzsupport::GameFuzzRun();
    try {
        const engine::Json doc = engine::JsonFormat::Parse(fuzzsupport::Text(data, size), "fuzz.json");
        engine::SceneLoader loader(engine::ComponentRegistry::global(), engine::Resources::global());
        loader.Load(run.scene(), doc, "fuzz.json");
    } catch (const engine::AssetError& e) {
        fuzzsupport::CheckNamesFile(e, "fuzz.json");
    }
    run.scene().Clear();
    fuzzsupport::ForgetLog();
    return 0;
}
