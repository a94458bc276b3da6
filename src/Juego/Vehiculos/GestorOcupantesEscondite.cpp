// The occupant manager of hiding places and the occupant list's saved form.
#include "Juego/Vehiculos/GestorOcupantesEscondite.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

namespace {

// The world lists an occupant leaves while inside.
constexpr uint32_t kListasOcultas = 447;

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

int GestorOcupantesEscondite::AddPasajero(Bicho* b) {
    if (!b || Contiene(b)) return 1;
    lista.pasajeros.push_back({b, uint16_t(b->listasMundo & kListasOcultas)});
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(b, kListasOcultas);
    b->SetVisible(false);
    b->SetContenedor(lista.dueno);
    return 0;
}

int GestorOcupantesEscondite::SacaPasajero(Bicho* b, const PosMundo& sitio, uint32_t angulo) {
    for (std::size_t i = 0; i < lista.pasajeros.size(); i++) {
        if (lista.pasajeros[i].bicho != b) continue;
        uint16_t flags = lista.pasajeros[i].flags;
        lista.pasajeros.erase(lista.pasajeros.begin() + std::ptrdiff_t(i));
        const float p[3] = {sitio.x, sitio.y, sitio.z};
        b->SetPosicion(b->escenario, p, sitio.poligono);
        b->angulo = angulo;
        b->SetContenedor(nullptr);
        b->SetVisible(true);
        if (g_Mundo && flags) g_Mundo->AddBichoAListas(b, flags);
        return 0;
    }
    return 1;
}

int GestorOcupantesEscondite::BuscaSalida(Bicho*, PosMundo&, uint32_t&) const {
    // The manager keeps no exit places of its own: the caller falls back to the character's.
    return 0;
}
