// A template file: any bytes either build an object of the game's own kinds, below an object of
// the scene, or fail with an AssetError that names the file.
#include <string>

#include "FuzzSupport.h"
#include "GameFuzzRun.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFormat.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::GameRun& run = fuzzsupport::GameFuzzRun();
    engine::Scene& scene = run.scene();
    try {
        const engine::Json doc = engine::JsonFormat::Parse(fuzzsupport::Text(data, size), "fuzz.json");
        engine::GameObject* parent = scene.CreateGameObject("Parent");
        engine::TemplateLoader::Options options;
        options.defaultName = "Fuzz";
        engine::TemplateLoader::Instantiate(doc, "fuzz.json", scene, engine::ComponentRegistry::global(),
                                            &engine::Resources::global(), parent->transform(), nullptr,
                                            nullptr, options);
    } catch (const engine::AssetError& e) {
        fuzzsupport::CheckNamesFile(e, "fuzz.json");
    }
    scene.Clear();
    fuzzsupport::ForgetLog();
    return 0;
}
