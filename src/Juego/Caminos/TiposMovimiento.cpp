// The movement-kind table and the polygon admission tests of path finding.
#include "Juego/Caminos/TiposMovimiento.h"

#include "Juego/Geometria/PoligonoSuelo.h"

namespace {

constexpr uint32_t kSoloAgachado = 0x20;
constexpr uint32_t kAlambrada = 0x800;
constexpr uint32_t kRestringido = 0x1000;

const TipoMovimiento kTipos[kNumTiposMovimiento] = {
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALIADO"},
    {10000.0f, 10000.0f, 12.0f, 0, "TMOV_ALIADO_BUCEANDO"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALIADO_NADANDO"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALIADO_AGACHADO"},
    {10.0f, 10.0f, 12.0f, 1, "TMOV_ALIADO_ANFIBIO"},
    {0.0f, 0.0f, 12.0f, 0, "TMOV_CADAVER"},
    {10.0f, 10.0f, 12.0f, 3, "TMOV_RATA"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALEMAN"},
    {10000.0f, 10000.0f, 12.0f, 0, "TMOV_ALEMAN_BUCEANDO"},
    {10.0f, 10.0f, 12.0f, 0, "TMOV_ALEMAN_NADANDO"},
    {10.0f, 10.0f, 12.0f, 1, "TMOV_ALEMAN_ANFIBIO"},
    {10000.0f, 10000.0f, 50.0f, 1, "TMOV_TIBURON"},
    {10.0f, 10.0f, 12.0f, 4, "TMOV_ALIADO_SIGUIENTE_OBJETIVO"},
};

bool EsAguaProfunda(uint8_t suelo) { return suelo == 2 || suelo == 4; }
bool EsAgua(uint8_t suelo) { return suelo == 2 || suelo == 3 || suelo == 4; }

} // namespace

const TipoMovimiento* GetTipoMovimiento(int32_t tipo) {
    if (tipo < 0 || tipo >= kNumTiposMovimiento) return nullptr;
    return &kTipos[tipo];
}

int32_t CapacidadesMovimiento::Set(uint32_t mascara, int32_t modo) {
    switch (modo) {
        case 0:
            requeridos |= mascara;
            decididos |= mascara;
            break;
        case 1:
            requeridos &= ~mascara;
            decididos |= mascara;
            break;
        case 2: decididos &= ~mascara; break;
        default: return modo - 2;
    }
    mencionados |= mascara;
    return int32_t(++cambios);
}

int32_t CapacidadesMovimiento::Test(uint32_t bit) const {
    if (!(decididos & bit)) return 2;
    return (requeridos & bit) ? 0 : 1;
}

CapacidadesMovimiento& CapacidadesMovimiento::AjustaATipoMovimiento(int32_t tipo, CapacidadesMovimiento& c) {
    auto regla = [&](uint32_t bit, int32_t modo) {
        if (!(c.mencionados & bit)) c.Set(bit, modo);
    };
    switch (tipo) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            regla(kSoloAgachado, 1);
            regla(kAlambrada, 1);
            regla(kRestringido, 1);
            break;
        case 3:
        case 5:
            regla(kAlambrada, 1);
            regla(kRestringido, 1);
            break;
        case 12:
            regla(kSoloAgachado, 1);
            regla(kAlambrada, 2);
            regla(kRestringido, 1);
            break;
        default: break;
    }
    return c;
}

bool PoligonoSuelo::AdmiteCapacidades(const PoligonoSuelo* p, const CapacidadesMovimiento* c, bool ignoraTransitable,
                                      bool permiteBloqueado) {
    if (!p) return false;
    if (!p->IsTransitable() && !ignoraTransitable) return false;
    if ((p->flags & kBloqueado) && !permiteBloqueado) return false;
    if (!c) return true;
    for (uint32_t i = 0; i < 32; i++) {
        uint32_t bit = 1u << i;
        if (!(c->mencionados & bit)) continue;
        int32_t estado = c->Test(bit);
        if (estado == 0 && !(p->flags & bit)) return false;
        if (estado == 1 && (p->flags & bit)) return false;
    }
    return true;
}

bool PoligonoSuelo::AdmiteTipoMovimiento(int32_t tipo, const PoligonoSuelo* p, const CapacidadesMovimiento* c,
                                         bool ignoraTransitable, bool permiteBloqueado) {
    CapacidadesMovimiento copia;
    if (c) copia = *c;
    CapacidadesMovimiento::AjustaATipoMovimiento(tipo, copia);
    if (tipo < 0 || tipo >= kNumTiposMovimiento) return false;
    if (!AdmiteCapacidades(p, &copia, ignoraTransitable, permiteBloqueado)) return false;
    switch (tipo) {
        case 0:
        case 3: return !EsAguaProfunda(p->tipoSuelo);
        case 7: return !EsAguaProfunda(p->tipoSuelo) && p->barreraEnemigo == 0;
        case 1:
        case 2:
        case 8:
        case 9:
        case 11: return EsAgua(p->tipoSuelo);
        default: return true;
    }
}
