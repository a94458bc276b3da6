// Inventory limits by name.
#include "Juego/Mision/LimitesInventario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "utils/ParametrosGlobales.h"

namespace {

int32_t Parametro(const char* nombre) {
    return nombre && g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt(nombre, 0) : 0;
}

const char* NombreMunicion(uint32_t tipo) {
    switch (tipo) {
        case TPB_PISTOLA: return "MAXMUNICIONPISTOLA";
        case TPB_RIFLE: return "MAXMUNICIONRIFLE";
        case TPB_RIFLE_FRANCO: return "MAXMUNICIONRIFLEFRANCO";
        case TPB_BAZOOKA: return "MAXMUNICIONBAZOOKA";
        case TPB_METRALLETA: return "MAXMUNICIONMETRALLETA";
        case TPB_ARPON: return "MAXMUNICIONARPON";
        default: return nullptr;
    }
}

} // namespace

int32_t GetMaxFusionables(uint32_t tipo) {
    struct Fila {
        uint32_t tipo;
        const char* nombre;
    };
    static const Fila filas[] = {
        {TPB_PISTOLA, "MAXPISTOLASFUSIONABLES"},
        {TPB_RIFLE, "MAXRIFLESFUSIONABLES"},
        {TPB_RIFLE_FRANCO, "MAXRIFLEFSRANCOFUSIONABLES"},
        {TPB_TABACO, "MAXTABACOSFUSIONABLES"},
        {TPB_BOTIQUIN, "MAXBOTIQUINESFUSIONABLES"},
        {TPB_BAZOOKA, "MAXBAZOOKASFUSIONABLES"},
        {TPB_GRANADA, "MAXGRANADASFUSIONABLES"},
        {TPB_MINA, "MAXMINASFUSIONABLES"},
        {TPB_MINACONTRACARRO, "MAXMINASCONTRACARROFUSIONABLES"},
        {TPB_JERINGUILLA, "MAXJERINGUILLAS"},
        {TPB_MOLOTOV, "MAXMOLOTOVSFUSIONABLES"},
        {TPB_METRALLETA, "MAXMETRALLETASFUSIONABLES"},
        {TPB_ARPON, "MAXARPONESFUSIONABLES"},
        {TPB_TRAJEGENERICO, "MAXUNIFORMES"},
        {TPB_AMPOLLA, "MAXAMPOLLAS"},
        {TPB_LATA_COMIDA, "MAXLATASCOMIDAFUSIONABLES"},
        {TPB_BOMBA_HUMO, "MAXBOMBASHUMOFUSIONABLES"},
        {TPB_BOMBA_GAS, "MAXBOMBASGASFUSIONABLES"},
        {TPB_ESCALA_SABANA, "MAXSABANASESCALA"},
    };
    for (const Fila& f : filas)
        if (f.tipo == tipo) return Parametro(f.nombre);
    return 0;
}

int32_t GetMaxMunicion(uint32_t tipo) { return Parametro(NombreMunicion(tipo)); }

int32_t GetMaxMunicionCargador(const Bicho* c) {
    if (!c || c->tipo != TPB_CARGADOR || !c->datosTipo) return 0;
    switch (c->datosTipo->palabras[2]) {
        case 1: return Parametro("MAXMUNICIONPISTOLA");
        case 2: return Parametro("MAXMUNICIONRIFLEFRANCO");
        case 3: return Parametro("MAXMUNICIONRIFLE");
        case 4: return Parametro("MAXMUNICIONMETRALLETA");
        case 5: return Parametro("MAXMUNICIONARPON");
        case 7: return Parametro("MAXMUNICIONBAZOOKA");
        default: return 0;
    }
}

int32_t GetMinRetalesUniforme() { return Parametro("MINRETALESUNIFORME"); }
int32_t GetMaxRetalesUniforme() { return Parametro("MAXRETALESUNIFORME"); }
