// The representation manager: one load per file name and mission, with the substitutions.
#include "Juego/Animacion/GestorRepresentaciones.h"

#include "Juego/Animacion/Representacion.h"
#include "utils/ParametrosGlobales.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>

namespace {

// The names replaced while "QUE_NO_APAREZCAN_BICHOS_JAPONESES" is on.
const char* const SustitucionesRepresentacion[][2] = {
    {"JAPOFUS.ANI", "ALEFUS.ANI"}, {"JAPOMOCH.ANI", "ALECABO.ANI"},  {"OFIJAPO.ANI", "ALEOFI.ANI"},
    {"JAPO.ANI", "ALEMET.ANI"},    {"JAPOVIGIA.ANI", "ALECABO.ANI"}, {"JAPOMOCHFUS.ANI", "ALEFUS.ANI"},
};

} // namespace

// Hands out one shared object per file name. GetRepresentacion swaps the name if the flag read by
// Init is on, searches the loaded objects, then the failed names, and only then reads the file.
// Init must come before the first request for the substitution to apply. The manager owns what it
// returns, and Libera ends those pointers.
int GestorRepresentaciones::Init() {
    if (iniciado) Libera();
    sustitucion =
        g_ParametrosGlobales && g_ParametrosGlobales->GetParametroBool("QUE_NO_APAREZCAN_BICHOS_JAPONESES", false);
    iniciado = true;
    return 0;
}

Representacion* GestorRepresentaciones::GetRepresentacion(const char* fichero) {
    if (!fichero) return nullptr;
    if (sustitucion)
        for (const auto& s : SustitucionesRepresentacion)
            if (IgualTextoSinCaso(fichero, s[0])) {
                // The search stops at the first match, so a substitute is not itself substituted;
                // the loaded and failed lists both hold the name after this swap.
                fichero = s[1];
                break;
            }
    for (const std::unique_ptr<Representacion>& r : representaciones)
        if (IgualTextoSinCaso(r->GetNombre(), fichero)) return r.get();
    for (const std::string& f : fallidas)
        if (IgualTextoSinCaso(f.c_str(), fichero)) return nullptr;
    std::unique_ptr<Representacion> r(new Representacion);
    if (r->Load(this, fichero)) {
        std::fprintf(stderr, "kstv2: representation %s could not be loaded (DATA\\ANIMS\\%s)\n", fichero, fichero);
        fallidas.emplace_back(fichero);
        return nullptr;
    }
    representaciones.push_back(std::move(r));
    // The vector holds pointers, so its growth does not move objects already handed out.
    return representaciones.back().get();
}

void GestorRepresentaciones::Libera() {
    representaciones.clear();
    fallidas.clear();
}
