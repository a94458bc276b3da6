// The occupant manager of hiding places and the occupant list's saved form.
#include "Juego/Vehiculos/GestorOcupantesEscondite.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

namespace {

// The world lists an occupant leaves while inside.
constexpr uint32_t kListasOcultas = 447;
constexpr int32_t kEventoImpacto = 5;

} // namespace

int ListaPasajeros::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Vacia(), dueno = nullptr;
    auto Falla = [this] {
        Vacia();
        activo = 0;
        return 1;
    };
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return Falla();
    if (!activo) return 0;
    if (SerializaRefBicho(grabar, dueno, s)) return Falla();
    int32_t n = int32_t(pasajeros.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return Falla();
    // Each occupant takes at least its reference's length word and its flags.
    if (!grabar && (n < 0 || n > kMaxPasajeros || int64_t(n) * 6 > s->GetRestante())) return Falla();
    if (!grabar) pasajeros.assign(std::size_t(n), Pasajero{});
    for (Pasajero& p : pasajeros) {
        if (SerializaRefBicho(grabar, p.bicho, s)) return Falla();
        s->SerializaUint16(grabar, p.flags);
        if (s->HayError()) return Falla();
    }
    return 0;
}

ListaPasajeros::Pasajero* ListaPasajeros::FindPasajero(const Bicho* b) {
    for (Pasajero& p : pasajeros)
        if (p.bicho == b) return &p;
    return nullptr;
}

int ListaPasajeros::AddPasajero(Bicho* b) {
    if (!b || FindPasajero(b)) return 1;
    pasajeros.push_back({b, uint16_t(b->listasMundo & kListasOcultas)});
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(b, kListasOcultas);
    b->SetVisible(false);
    b->SetContenedor(dueno);
    return 0;
}

int ListaPasajeros::SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo, int32_t flag) {
    for (std::size_t i = 0; i < pasajeros.size(); i++) {
        if (pasajeros[i].bicho != b) continue;
        const uint16_t flags = pasajeros[i].flags;
        pasajeros.erase(pasajeros.begin() + std::ptrdiff_t(i));
        b->SetContenedor(nullptr);
        b->angulo = angulo;
        const float p[3] = {sitio.x, sitio.y, sitio.z};
        b->SetPosicion(b->escenario, p, sitio.poligono);
        b->SetVisible(true);
        if (g_Mundo && flags) g_Mundo->AddBichoAListas(b, flags, flag ? 0 : 1);
        return 0;
    }
    return 1;
}

int32_t ListaPasajeros::CuotaImpacto(int32_t modoDano, int32_t cantidad, int32_t n) {
    if (n < 1) return 0;
    int32_t dano = 0;
    switch (modoDano) {
        case DANO_RESTA: dano = cantidad; break;
        case DANO_MITAD: dano = 100; break;
        case DANO_MATA:
        case DANO_MATA_B: dano = 200; break;
        default: dano = 0; break;
    }
    return dano / n;
}

int32_t ListaPasajeros::RepartoImpacto(const MensajeImpacto& m) {
    std::vector<Bicho*> vivos;
    for (const Pasajero& p : pasajeros)
        if (p.bicho && !(p.bicho->flagsEstado & 0x1)) vivos.push_back(p.bicho);
    if (vivos.empty() || !m.plantilla) return 0;
    DatosOrden d;
    m.plantilla->Get(d);
    PlantillaOrden cuota;
    cuota.Set(kPlantillaReparto);
    cuota.SetParametro(CuotaImpacto(d.modoDano, d.cantidad, int32_t(vivos.size())));
    MensajeImpacto copia = m;
    copia.plantilla = &cuota;
    for (Bicho* b : vivos) b->NotifyEvento(kEventoImpacto, reinterpret_cast<intptr_t>(&copia));
    return int32_t(vivos.size());
}

int GestorOcupantesEscondite::Init(Bicho* dueno) {
    lista.dueno = dueno;
    lista.activo = 1;
    return 0;
}

bool GestorOcupantesEscondite::Contiene(const Bicho* b) const {
    for (const ListaPasajeros::Pasajero& p : lista.pasajeros)
        if (p.bicho == b) return true;
    return false;
}

int GestorOcupantesEscondite::AddPasajero(Bicho* b) { return lista.AddPasajero(b); }

int GestorOcupantesEscondite::SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo) {
    return lista.SacaPasajero(b, sitio, angulo, 0);
}

int GestorOcupantesEscondite::BuscaSalida(Bicho*, PosMundo&, uint32_t&) const {
    // The manager keeps no exit places of its own: the caller falls back to the character's.
    return 0;
}
