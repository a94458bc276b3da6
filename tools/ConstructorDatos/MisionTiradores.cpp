// The riflemen TIRADORES: the training ground with a Japanese rifleman and a Japanese sniper, each in a
// figure of his own that draws his rifle.
#include "ConstructorDatos/MisionTiradores.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>
#include <utility>

namespace {

// A soldier of the training ground in another figure, which also names his weapon and voice.
std::string SoldadoFigura(const std::string& token, int x, int y, const std::string& figura) {
    std::string s = SoldadoEntreno(token, x, y, 180);
    for (size_t i = 0; (i = s.find("AleFus.ani", i)) != std::string::npos; i += figura.size()) s.replace(i, 10, figura);
    return s;
}

} // namespace

std::string TextoMisionTiradoresDemo() {
    std::string t = TextoMisionEntrenoDemo();
    const std::string antes = "  # An inflatable boat";
    const size_t a = t.find(antes);
    if (t.empty() || a == std::string::npos) return {};
    std::string francotirador = SoldadoFigura("FRANCOTIRADOR_JAPO", 430, 60, "JapoFranco.ani");
    for (const auto& [de, a2] : {std::pair<std::string, std::string>{".SOY_FRANCOTIRADOR 0", ".SOY_FRANCOTIRADOR 1"},
                                 {".QUEDARSE_EN_EL_SITIO 1", ".QUEDARSE_EN_EL_SITIO 0"}}) {
        const size_t i = francotirador.find(de);
        if (i == std::string::npos) return {};
        francotirador.replace(i, de.size(), a2);
    }
    t.insert(a, "  # West of the squad, their backs to it: a Japanese rifleman and a Japanese sniper.\n" +
                    SoldadoFigura("FUSILERO_JAPO", 470, 110, "japofus.ani") + francotirador);
    return t;
}
