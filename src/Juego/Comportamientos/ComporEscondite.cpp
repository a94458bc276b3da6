// The hiding-place behaviour: getting in and out, the free place search, the update lists and the
// saved form.
#include "Juego/Comportamientos/ComporEscondite.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/UtilesMotor.h"

#include <cmath>

namespace {

// Admits characters into an entity up to a capacity and puts them out again, keeping a record of
// limits, a count of those inside and a list of recent entries next to a passenger manager.
// Mensaje is the way in for events: entries go to Mete, while exits settle on a spot and go to
// Saca. Mete puts the entity on the world's lists, and Update ages the recent entries and takes it
// off again once nothing keeps it there. Init has to run before SetBicho, which reads a setting
// loaded from the tags. The entity points at the record inside this object, so detaching must
// clear that link.
constexpr uint32_t kListasActiva = LISTA_VISI | LISTA_EJEC;

} // namespace

ComporEscondite::~ComporEscondite() {
    // Virtual calls no longer reach derived classes from here, so the qualified name just spells
    // out which version runs.
    if (activo) ComporEscondite::Libera();
    DestroyBase();
}

void ComporEscondite::ResetCampos() {
    datos.capacidad = datos.ocupantes = 0;
    datos.soloCanijos = datos.cuadricula = datos.agacharse = 0;
    datos.pendientes.clear();
    activa = 0;
}

void ComporEscondite::Libera() {
    if (activo) datos.pendientes.clear();
    Compor::Libera();
}

int ComporEscondite::Init(NodoMsb* p) {
    Libera();
    ResetCampos();
    // If the base refuses, the capacity stays at 0 from the reset, and Mete then turns everyone
    // away because 0 >= 0.
    if (int r = Compor::Init(p)) return r;
    datos.capacidad = 1;
    if (p) {
        datos.cuadricula = p->GetBoolTag("CUADRICULA", false);
        datos.soloCanijos = p->GetBoolTag("SOLO_CANIJOS", false);
        datos.agacharse = p->GetBoolTag("AGACHARSE", false);
        datos.capacidad = p->GetIntTag("CUANTOS_CABEN", 1);
    }
    datos.gestor = &gestor;
    return 0;
}

int ComporEscondite::SetBicho(Bicho* dueno) {
    // A refused attach leaves the entity as it was.
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = GetTipoEntidad();
    // This pointer leads into the behaviour itself, so it is valid only while this object lives;
    // QuitaBicho takes it back.
    dueno->datosTipo = &datos;
    dueno->flagsB |= 0x80000;
    dueno->flagsControl2 |= 0x1;
    gestor.Init(dueno);
    if (datos.cuadricula) dueno->flagsA |= 0x10;
    return 0;
}

void ComporEscondite::QuitaBicho() {
    if (bicho) {
        bicho->flagsControl2 &= ~0x1u;
        bicho->flagsB &= ~0x80000u;
        // The type is cleared only while the entity still points at this record, so a type set
        // later by something else survives.
        if (bicho->datosTipo == &datos) bicho->tipo = 0, bicho->datosTipo = nullptr;
    }
    Compor::QuitaBicho();
}

void ComporEscondite::PostInit() {
    if (bicho) bicho->UpdateZonaSeleccion();
}

uint32_t ComporEscondite::GetListasActiva() const { return kListasActiva; }

void ComporEscondite::SaleDeListas() {
    if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, GetListasActiva());
    activa = 0;
}

// The manager is asked last, and its answer 1 means refused, so a refusal at any step leaves the
// count, the lists and the pending entries untouched. With capacity 2 and two inside, 2 >= 2
// refuses the third.
bool ComporEscondite::Mete(Bicho* b) {
    if (!b || datos.ocupantes >= datos.capacidad) return false;
    if (datos.soloCanijos && !(b->flagsEstado & kFlagCanijo)) return false;
    if (gestor.AddPasajero(b) == 1) return false;
    datos.ocupantes++;
    b->SetAnimAvance(0);
    b->SetAnimQuieto((b->flagsEstado & 0x80) ? 5 : 1);
    if (g_Mundo && bicho) g_Mundo->AddBichoAListas(bicho, GetListasActiva());
    activa = 1;
    // Update lowers the 30 before testing it, so the entry goes on the 30th update after this one.
    datos.pendientes.push_back({b, kTicksPendiente});
    return true;
}

bool ComporEscondite::Saca(Bicho* b, const PosMundo& sitio, uint32_t angulo) {
    // The manager decides first: when it answers 1, neither the count nor the pending entries
    // change.
    if (gestor.SacaPasajero(b, sitio, angulo) == 1) return false;
    if (datos.ocupantes > 0) datos.ocupantes--;
    // Erased before the next test, which asks whether any recent entry is left.
    std::erase_if(datos.pendientes, [b](const DatosEscondite::Pendiente& p) { return p.bicho == b; });
    if (bicho && (bicho->listasMundo & LISTA_VISI) && datos.pendientes.empty()) SaleDeListas();
    return true;
}

// Takes the outline point of the entity's volume in a direction, moves it to world coordinates and
// accepts it if the floor polygon there admits the character. The height comes from that polygon,
// not from the outline point. The output place is written only on success.
bool ComporEscondite::BuscaSitioLibre(Bicho* b, uint32_t angulo, PosMundo& sitio) const {
    if (!bicho || !bicho->volumen || !g_Mundo) return false;
    Sector* sector = g_Mundo->GetSector(uint32_t(bicho->escenario));
    if (!sector) return false;
    auto Prueba = [&](uint32_t a) {
        float p[3];
        VolColision::GetPuntoExtremoAngulo(bicho->volumen, a, p, nullptr, 0.1f);
        for (int k = 0; k < 3; k++) p[k] += bicho->pos[k];
        PoligonoSuelo* pol = sector->FindPoligonoZ(p[0], p[1], p[2]);
        if (!pol || !PoligonoSuelo::AdmiteBicho(pol, b, 0, 0)) return false;
        sitio = PosMundo{p[0], p[1], pol->GetAlturaEn(p[0], p[1]), pol};
        return true;
    };
    // Pairs a + 10i and a - 10(i - 1): the given angle and its +10 neighbour come twice. After
    // 19 pairs both sides have met: every direction was tried.
    const uint32_t paso = AnguloDeGrados(10);
    for (uint32_t i = 0; i <= 18; i++) {
        if (Prueba(angulo + i * paso)) return true;
        // At i = 0 the unsigned i - 1 wraps, and the product wraps with it to give angle + 10
        // degrees; binary angles wrap at the same 2^32, so the result is still a valid direction.
        // At i = 18 the pair is +180 and -170 degrees, which completes the 36 directions.
        if (Prueba(angulo - (i - 1) * paso)) return true;
    }
    return false;
}

// Staying on the lists takes an occupant without state bit 0x1 and also either a recent entry or
// one of the three contact counters. Once off, activa is 0 and later updates return at once until
// Mete sets it again.
void ComporEscondite::Update() {
    if (!activa || !bicho) return;
    for (auto& p : datos.pendientes) p.ticks--;
    std::erase_if(datos.pendientes, [](const DatosEscondite::Pendiente& p) { return p.ticks <= 0; });
    bool ocupado = false;
    const ContadoresBicho* c = bicho->contadores;
    bool soldados = c && (c->HasA() || c->HasB() || c->HasC());
    for (const ListaPasajeros::Pasajero& p : gestor.lista.pasajeros)
        if (p.bicho && !(p.bicho->flagsEstado & 0x1) && (!datos.pendientes.empty() || soldados)) ocupado = true;
    if (!ocupado) SaleDeListas();
}

void ComporEscondite::Mensaje(int32_t evento, intptr_t parametro) {
    // The parameter is a different pointer type for each group of events, so entries and impacts
    // must be dealt with before it is read as an exit request below.
    if (evento == EV_ENTRA) {
        Mete(reinterpret_cast<Bicho*>(parametro));
        return;
    }
    // A hit on the hiding place is shared among those inside.
    if (evento == kEventoImpactoEscondite) {
        if (const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro)) gestor.lista.RepartoImpacto(*m);
        return;
    }
    auto* s = reinterpret_cast<SalidaEscondite*>(parametro);
    if (!s || !s->bicho) return;
    Bicho* b = s->bicho;
    switch (evento) {
        case EV_SALE: {
            uint32_t angulo = 0;
            if (!gestor.BuscaSalida(b, s->sitio, angulo)) {
                s->sitio = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
                // Without an exit the character comes out where it stands, turned half a turn: a
                // heading of 0x40000000 becomes 0xC0000000.
                angulo = b->angulo - 0x80000000u;
            }
            Saca(b, s->sitio, angulo);
            return;
        }
        case EV_SALE_HACIA:
            // No free place: the character stays inside.
            if (BuscaSitioLibre(b, s->angulo, s->sitio)) Saca(b, s->sitio, s->angulo);
            return;
        case EV_SALE_EN: Saca(b, s->sitio, s->angulo); return;
        default: return;
    }
}

bool ComporEscondite::SerializaPendientes(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(datos.pendientes.size());
    s->SerializaInt32(grabar, n);
    bool ok = !s->HayError();
    if (ok && !grabar) {
        // Each entry takes at least a reference's length word and its count.
        ok = n >= 0 && n <= kMaxPendientes && int64_t(n) * 8 <= s->GetRestante();
        if (ok) datos.pendientes.assign(std::size_t(n), DatosEscondite::Pendiente{});
    }
    for (std::size_t i = 0; ok && i < datos.pendientes.size(); i++) {
        ok = SerializaRefBicho(grabar, datos.pendientes[i].bicho, s) == 0;
        s->SerializaInt32(grabar, datos.pendientes[i].ticks);
        ok = ok && !s->HayError();
    }
    return ok;
}

int ComporEscondite::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 0;
    // Reading and writing share the calls below, so their order is the saved layout and changing
    // it breaks existing saves.
    if (!AbreBloque(grabar, s, resultado, [this] { ResetCampos(); })) return resultado;
    s->SerializaInt32(grabar, datos.capacidad);
    s->SerializaInt32(grabar, datos.ocupantes);
    for (uint8_t* b : {&datos.soloCanijos, &datos.cuadricula, &datos.agacharse}) s->SerializaUint8(grabar, *b);
    bool ok = SerializaPendientes(grabar, s) && gestor.lista.Serializa(grabar, s) == 0;
    if (ok) {
        s->SerializaUint32(grabar, activa);
        ok = !s->HayError();
    }
    // A failure in either direction drops the recent entries, releases the base and lets go of the
    // entity, rather than going on with half-read fields.
    if (!ok) {
        datos.pendientes.clear();
        Compor::Libera();
        ClearBicho();
        return 1;
    }
    if (!grabar && bicho) bicho->tipo = GetTipoEntidad(), bicho->datosTipo = &datos;
    // The pointer is not part of the saved data, so it is set to this object's own manager.
    datos.gestor = &gestor;
    return 0;
}

uint32_t AnguloHaciaPuntoPantalla(const GEProyeccion& proyeccion, const Vec2& pantalla, const float pos[3]) {
    Vec3 p;
    proyeccion.Desproyecta(p, pantalla, pos[2]);
    // Half a turn is 2^31; atan2 stays within it, so the value fits a 64-bit integer.
    double v = std::atan2(double(p.y) - double(pos[1]), double(p.x) - double(pos[0])) *
               (2147483648.0 / 3.14159265358979323846);
    // Going through a signed 64-bit integer makes negative angles wrap: minus a quarter turn,
    // -2^30, becomes 0xC0000000. Converting a negative double straight to unsigned is undefined.
    return uint32_t(int64_t(v));
}

bool Escondite::HayOcupanteAjeno(const Bicho* b, int32_t bando) {
    return HayOcupanteAjenoTipo(b, ComporEscondite::kTipo, bando);
}

bool Escondite::HayOcupanteAjenoTipo(const Bicho* b, uint32_t tipo, int32_t bando) {
    // The cast below is unchecked, so the type comparison is what guarantees that the data is a
    // hiding-place record.
    if (!b || b->tipo != tipo || !b->datosTipo) return false;
    const auto* d = static_cast<const DatosEscondite*>(b->datosTipo);
    if (!d->gestor) return false;
    for (const ListaPasajeros::Pasajero& p : d->gestor->lista.pasajeros)
        if (p.bicho && p.bicho->bando != bando && !(p.bicho->flagsEstado & 0x21)) return true;
    return false;
}
