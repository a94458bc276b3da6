// Impact receivers: the exact and the energy models, the occupant rules and the saved blocks.
#include "Juego/Vehiculos/ReceptorImpactos.h"

#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <cstring>

namespace {

// Two separate bits, 0x20 and 0x01. Caido tests for a nonzero AND, so either one alone counts.
constexpr uint32_t kCaido = 0x21;
constexpr int32_t kPlantillaReceptor = 10;
constexpr int32_t kImpactoExplosion = 8;
constexpr uint32_t kColisionVehiculoPesado = 2;

bool Caido(const Bicho* b) { return (b->flagsEstado & kCaido) != 0; }

// Truncated and held to the 32-bit range.
int32_t AEntero(double v) {
    // Both limits are tested before the cast, since converting an out-of-range double to int32_t
    // is undefined behaviour.
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

// explosion is compared only for kind 8; in the other rows it is a filler 0 that RecibeImpacto
// ignores.
struct NombreImpacto {
    const char* nombre;
    int32_t tipo;
    int32_t explosion;
};
constexpr NombreImpacto kNombresImpacto[] = {
    {"PISTOLA", 1, 0},
    {"RIFLE", 4, 0},
    {"METRALLETA", 6, 0},
    {"CANION", 7, 0},
    {"EXPLOSION_MINA_ANTIPERSONAL", 8, 0},
    {"EXPLOSION_MINA_ANTICARRO", 8, 1},
    {"EXPLOSION_MINA_SUBMARINA", 8, 2},
    {"EXPLOSION_BOMBA", 8, 3},
    {"EXPLOSION_GRANADA", 8, 4},
    {"EXPLOSION_CANION", 8, 5},
    {"EXPLOSION_TANQUE", 8, 6},
    {"EXPLOSION_BAZOOKA", 8, 7},
    {"IMPACTO_SALVAJE", 10, 0},
};

// The flags named in a FLAGS list.
bool TieneFlag(const NodoMsb* nodo, const char* nombre) {
    const NodoMsb* l = nodo ? nodo->FindTag("FLAGS") : nullptr;
    for (int32_t i = 0; l && i < l->GetNumElementos(); i++) {
        // The buffer is cleared for each element, so a null one compares as an empty text and not
        // as the name before it.
        char texto[100] = {};
        if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(texto, int32_t(sizeof texto));
        if (std::strcmp(texto, nombre) == 0) return true;
    }
    return false;
}

// A template-10 notice with the source of the one received.
struct AvisoPropio {
    PlantillaOrden plantilla;
    AvisoImpacto aviso;
    explicit AvisoPropio(const AvisoImpacto* origen) {
        plantilla.Set(kPlantillaReceptor);
        aviso.tirador = origen->tirador;
        // The notice points into this same object, so it must outlive the Golpea call, and a copy
        // would still point at the original's template.
        aviso.plantilla = &plantilla;
    }
};

// The notice travels as an address inside the message value. Callers pass stack objects, so that
// address holds only while the call lasts.
void Golpea(Bicho* b, AvisoImpacto& a) {
    b->NotifyEvento(ReceptorImpactos::kMensajeImpacto, reinterpret_cast<intptr_t>(&a));
}

} // namespace

// Exact, case-sensitive lookup: "EXPLOSION_BOMBA" gives 8 and 3. On a miss both outputs keep what
// the caller had, which is why ReceptorImpacto::Init writes -1 itself.
bool TipoImpactoDeNombre(const char* nombre, int32_t& tipo, int32_t& explosion) {
    for (const NombreImpacto& n : kNombresImpacto) {
        if (nombre && std::strcmp(n.nombre, nombre) == 0) {
            tipo = n.tipo, explosion = n.explosion;
            return true;
        }
    }
    return false;
}

std::unique_ptr<ReceptorImpactos> CreaReceptorImpactos(const char* tipo) {
    if (!tipo) return nullptr;
    if (std::strcmp(tipo, "ENERGIA") == 0) return std::make_unique<ReceptorImpacto2>();
    if (std::strcmp(tipo, "EXACTO") == 0) return std::make_unique<ReceptorImpacto>();
    return nullptr;
}

std::unique_ptr<ReceptorImpactos> CreaReceptorImpactos(int32_t m) {
    if (m == ReceptorImpactos::MODELO_ENERGIA) return std::make_unique<ReceptorImpacto2>();
    if (m == ReceptorImpactos::MODELO_EXACTO) return std::make_unique<ReceptorImpacto>();
    return nullptr;
}

int ReceptorImpactos::Init(const NodoMsb*) {
    // Release is virtual, so for the exact model this also drops the limits of an earlier Init.
    // The owner is cleared next, so SetValor has to come after Init.
    Release();
    valido = 1;
    dueno = nullptr;
    modelo = 0; // the model Init sets its own
    return 0;
}

uint8_t ReceptorImpactos::Release() {
    const uint8_t v = valido;
    valido = 0;
    return v;
}

// Passes a hit on the owner to the characters inside. DANO_RESTA damage less armour is split
// evenly among them; the two DANO_MATA modes send one template-10 notice to a single occupant;
// other modes do nothing. It needs the share flag and a loaded cabin on the owner.
void ReceptorImpactos::Reparte(const AvisoImpacto* aviso, uint8_t reparte, int32_t blindaje, bool heridoGlobo) {
    Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!h || !h->cargado || !reparte) return;
    DatosOrden d;
    aviso->plantilla->Get(d);
    OcupanteHabitaculo* oc = h->GetConductor();
    Bicho* conductor = oc ? oc->bicho : nullptr;
    if (d.modoDano == DANO_RESTA) {
        int32_t n = h->GetNumOcupantes();
        if (blindaje >= d.cantidad || n == 0) return;
        // Widened to 64 bits so that a negative armour cannot overflow the subtraction. With
        // damage 45, armour 10 and 3 occupants, parte is 11.67 and the notice carries 12.
        const float parte = float(int64_t(d.cantidad) - blindaje) / float(n);
        PlantillaOrden p;
        p.Set(d.tipo);
        p.SetParametro(AEntero(double(parte) + 0.5));
        AvisoImpacto a;
        a.tirador = aviso->tirador;
        a.plantilla = &p;
        // Passengers are gathered before anyone is hit, and the driver is held back for last. From
        // here on n drops for each fallen occupant found, while parte keeps the original split.
        std::vector<Bicho*> lista;
        for (const auto& o : h->ocupantes) {
            Bicho* b = o ? o->bicho : nullptr;
            if (!b) continue;
            if (Caido(b))
                n--;
            else if (b != conductor)
                lista.push_back(b);
        }
        for (Bicho* b : lista) {
            Golpea(b, a);
            if (Caido(b)) n--;
        }
        // As the only one left standing (n is 1) the driver takes the hit even if it kills him.
        // With others still up he takes it only if his life exceeds the share: with parte 11.67
        // and life 10 he is spared.
        if (conductor && !Caido(conductor) && (n == 1 || float(conductor->vida) > parte)) {
            Golpea(conductor, a);
            if (Caido(conductor))
                n--;
            else if (heridoGlobo && h->tipo == HAB_GLOBO) {
                // The id is looked up on the first such hit and kept for later ones. Only the
                // exact model passes heridoGlobo as true.
                static const int32_t herido = FindIdAnimacion("HERIDO");
                conductor->SetAnimacion(herido, -1.0f, 1.0f);
            }
        }
        if (n <= 0 && !lista.empty()) h->UpdateEstado();
        return;
    }
    // Armour is not consulted in the kill modes: the hit goes through to one occupant whatever
    // blindaje holds.
    if (d.modoDano != DANO_MATA && d.modoDano != DANO_MATA_B) return;
    if (h->GetNumOcupantes() < 1) return;
    Bicho* destino = nullptr;
    // A driver alone is the target; otherwise GetPasajeroAzar chooses, and a null choice leaves
    // everybody untouched.
    if (conductor && h->GetNumOcupantes() == 1) {
        destino = conductor;
    } else if (OcupanteHabitaculo* o = h->GetPasajeroAzar()) {
        destino = o->bicho;
    }
    if (!destino) return;
    AvisoPropio a(aviso);
    Golpea(destino, a.aviso);
}

void ReceptorImpactos::DestruyeOcupantes(const AvisoImpacto* aviso) {
    Habitaculo* h = dueno ? dueno->habitaculo : nullptr;
    if (!h || !h->cargado) return;
    // Copied first: a message may change the list.
    std::vector<Bicho*> ocupantes;
    for (const auto& o : h->ocupantes)
        if (o && o->bicho) ocupantes.push_back(o->bicho);
    // Everyone hears the destruction message before the first kill notice goes out. Those it
    // already left fallen are then passed over, and the rest are hit in the name of the original
    // shooter.
    for (Bicho* b : ocupantes) b->NotifyEvento(kMensajeDestruido, 0);
    AvisoPropio a(aviso);
    for (Bicho* b : ocupantes)
        if (!Caido(b)) Golpea(b, a.aviso);
}

int ReceptorImpactos::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // This object's own code is set aside because a load reads the saved one into m, and the two
    // must agree before SerializaPropio may read its fields.
    const int32_t propio = modelo;
    if (!grabar) Release(), dueno = nullptr;
    s->SerializaUint8(grabar, valido);
    if (s->HayError()) return valido = 0, 1;
    // A receiver that is not valid takes a single zero byte in the save, so both directions stop
    // here.
    if (!valido) return 0;
    int32_t m = propio;
    bool ok = SerializaRefBicho(grabar, dueno, s) == 0;
    if (ok) s->SerializaInt32(grabar, m);
    // The class was made from the saved code: another code is a damaged save.
    ok = ok && !s->HayError() && m == propio && SerializaPropio(grabar, s) == 0 && !s->HayError();
    if (!ok) {
        Release();
        return 1;
    }
    modelo = m;
    return 0;
}

int ReceptorImpacto::Init(const NodoMsb* nodo) {
    ReceptorImpactos::Init(nodo);
    modelo = MODELO_EXACTO;
    reparte = TieneFlag(nodo, "REPARTE_IMPACTO") ? 1 : 0;
    atenua = TieneFlag(nodo, "ATENUA_IMPACTO") ? 1 : 0;
    alcanceExplosion = nodo ? nodo->GetFloatTag("DIST_A_LA_QUE_LAS_EXPLOSIONES_ME_HACEN_DANIO", 100000.0f) : 100000.0f;
    blindaje = nodo ? nodo->GetIntTag("BLINDAJE", 0) : 0;
    destruido = 0;
    limites.clear();
    const NodoMsb* l = nodo ? nodo->FindTag("CONFIGURACION") : nullptr;
    // Entries beyond kMaxLimites are dropped, because SerializaPropio refuses to load a longer
    // list.
    for (int32_t i = 0; l && i < l->GetNumElementos() && i < kMaxLimites; i++) {
        const NodoMsb* e = l->GetElemento(i);
        LimiteImpacto li;
        char texto[100] = {};
        if (e && e->GetElemento(0)) e->GetElemento(0)->CopyCadena(texto, int32_t(sizeof texto));
        // An unknown name matches no impact number.
        if (!TipoImpactoDeNombre(texto, li.tipo, li.explosion)) li.tipo = -1;
        // Without a second element the limit stays 0, and the first matching hit then destroys the
        // owner.
        if (e && e->GetElemento(1)) li.limite = e->GetElemento(1)->GetInt();
        limites.push_back(li);
    }
    return 0;
}

uint8_t ReceptorImpacto::Release() {
    limites.clear();
    return ReceptorImpactos::Release();
}

// Tells whether a blast is near enough to count. Only an owner of the heavy collision kind that
// has a volume is measured: the blast point is taken into the owner's space, a contact point on
// the volume is found there, and that point is brought back to the world to measure the distance.
bool ReceptorImpacto::CuentaExplosion(const AvisoImpacto* aviso) const {
    if (!dueno || dueno->tipoColision != kColisionVehiculoPesado) return true;
    // A blast on the vehicle itself always counts.
    if (aviso->poligono && aviso->poligono->FindOcupanteEnPunto(aviso->pos[0], aviso->pos[1]).GetBicho() == dueno)
        return true;
    if (!dueno->volumen) return true;
    float local[3] = {};
    GetPuntoLocalDeBicho(aviso->pos, nullptr, dueno, local, nullptr);
    float contacto[3] = {};
    VolColision::GetNormalContacto(dueno->volumen, local, contacto, nullptr, 0.01f);
    float mundo[3] = {};
    GetPuntoMundoDeBicho(contacto, nullptr, dueno, mundo, nullptr);
    const float dx = aviso->pos[0] - mundo[0], dy = aviso->pos[1] - mundo[1], dz = aviso->pos[2] - mundo[2];
    // Squared values are compared, and strictly: with a reach of 5, a blast offset by (3, 4, 0)
    // gives 25 against 25 and does not count.
    return alcanceExplosion * alcanceExplosion > dx * dx + dy * dy + dz * dz;
}

void ReceptorImpacto::RecibeImpacto(const AvisoImpacto* aviso) {
    if (!aviso || !aviso->plantilla || destruido) return;
    // The occupants get their part first, even when no limit names this kind of hit.
    Reparte(aviso, reparte, blindaje, true);
    DatosOrden d;
    aviso->plantilla->Get(d);
    for (LimiteImpacto& l : limites) {
        if (l.tipo != d.tipo || (l.tipo == kImpactoExplosion && l.explosion != d.argumento)) continue;
        if (l.tipo != kImpactoExplosion || CuentaExplosion(aviso)) l.cuenta++;
        // With a limit of 3 the third counted hit destroys. The comparison is unsigned, so a limit
        // of -1 becomes 4294967295 and is in practice out of reach.
        if (uint32_t(l.cuenta) >= uint32_t(l.limite)) {
            // The flag goes up before the occupants are told, so a hit that arrives during those
            // messages returns at the top of this method.
            destruido = 1;
            if (dueno) dueno->vida = 0;
            DestruyeOcupantes(aviso);
        }
        // Only the first entry that matches is counted; a duplicate further down the list is not
        // reached.
        return;
    }
}

int ReceptorImpacto::SerializaPropio(int grabar, StreamGrabacion* s) {
    if (!grabar) limites.clear(), destruido = 0;
    s->SerializaUint8(grabar, reparte);
    s->SerializaUint8(grabar, atenua);
    s->SerializaInt32(grabar, blindaje);
    int32_t n = int32_t(limites.size());
    uint32_t hay = n > 0 ? 1 : 0;
    s->SerializaInt32(grabar, n);
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Each entry takes 16 bytes, so the count is checked against what remains in the stream
        // before the vector is sized. The presence word must agree with the count.
        if (n < 0 || n > kMaxLimites || (hay != 0) != (n > 0) || int64_t(n) * 16 > s->GetRestante()) return 1;
        limites.assign(size_t(n), LimiteImpacto{});
    }
    for (LimiteImpacto& l : limites) {
        s->SerializaInt32(grabar, l.tipo);
        s->SerializaInt32(grabar, l.explosion);
        s->SerializaInt32(grabar, l.limite);
        s->SerializaInt32(grabar, l.cuenta);
    }
    // Three filler bytes round the flag up to four; a load reads and discards them.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, destruido);
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, alcanceExplosion);
    return s->HayError() ? 1 : 0;
}

int ReceptorImpacto2::Init(const NodoMsb* nodo) {
    ReceptorImpactos::Init(nodo);
    modelo = MODELO_ENERGIA;
    reparte = TieneFlag(nodo, "REPARTE_IMPACTO") ? 1 : 0;
    blindaje = nodo ? nodo->GetIntTag("BLINDAJE", 0) : 0;
    return 0;
}

// This model keeps no flag of its own, so nothing about destruction is saved with it: the answer
// follows the owner's life and fallen bits.
bool ReceptorImpacto2::IsDestruido() const { return dueno && (dueno->vida <= 0 || Caido(dueno)); }

void ReceptorImpacto2::RecibeImpacto(const AvisoImpacto* aviso) {
    if (!aviso || !aviso->plantilla) return;
    Reparte(aviso, reparte, blindaje, false);
    DatosOrden d;
    aviso->plantilla->Get(d);
    // Reparte has already run, so the occupants may be hit even when the owner is not. The test on
    // life keeps an owner already at zero from having its occupants destroyed a second time.
    if (d.modoDano != DANO_RESTA || !dueno || blindaje >= d.cantidad || dueno->vida <= 0) return;
    // Life 100, armour 20 and damage 50 leave 70. The sum is done in 64 bits and AEntero holds it
    // to the int32_t range.
    dueno->vida = AEntero(double(int64_t(dueno->vida) + blindaje - d.cantidad));
    if (dueno->vida <= 0) DestruyeOcupantes(aviso);
}

int ReceptorImpacto2::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, reparte);
    s->SerializaInt32(grabar, blindaje);
    return s->HayError() ? 1 : 0;
}
