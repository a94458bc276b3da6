// Poles: description, attachment, the climbing point and the saved form.
#include "Juego/Comportamientos/ComporPoste.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/Esfera.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Fills the pole record from its description, ties it to the entity and works out where a climber
// takes hold. Init wipes the record, including the heading that SetBicho copies from the entity,
// so attaching has to follow it. PostInit then finds the cable by name and moves the entity if a
// position was given. GetPuntoSubida reads the record together with the entity's current position
// and heading.
bool FloatsPoste(int grabar, StreamGrabacion* s, float* v) {
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, v[i]);
    return !s->HayError();
}

Sector* SectorPoste(const Bicho* b) {
    // The polygon's sector is preferred; the scenario index serves when the entity stands on no
    // polygon.
    if (b && b->poligono && b->poligono->GetSector()) return b->poligono->GetSector();
    return g_Mundo && b && b->escenario >= 0 ? g_Mundo->GetSector(uint32_t(b->escenario)) : nullptr;
}

// The first parameter in [0, 1] at which the segment a -> b meets the circle, else the second;
// false when neither lies on the segment.
bool CorteCirculo(const float a[2], const float b[2], const float c[2], float r, float& t) {
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
    const double fx = double(a[0]) - c[0], fy = double(a[1]) - c[1];
    const double A = dx * dx + dy * dy;
    // A segment of no length would make the divisions below divide by zero.
    if (A <= 0) return false;
    const double B = 2 * (fx * dx + fy * dy);
    const double C = fx * fx + fy * fy - double(r) * r;
    const double disc = B * B - 4 * A * C;
    if (disc < 0) return false;
    const double raiz = std::sqrt(disc);
    // From (0, 0) to (100, 0) with radius 18 around (50, 0), the roots are 0.32 and 0.68 and the
    // first is taken. With the circle around (0, 0) they are -0.18 and 0.18, so a segment that
    // starts inside uses the second.
    const double t1 = (-B - raiz) / (2 * A), t2 = (-B + raiz) / (2 * A);
    if (t1 >= 0 && t1 <= 1)
        t = float(t1);
    else if (t2 >= 0 && t2 <= 1)
        t = float(t2);
    else
        return false;
    return true;
}

} // namespace

int ComporPoste::Init(NodoMsb* p) {
    if (int r = ComporMarco::Init(p)) return r;
    LiberaPropia();
    if (!p) return 0;
    RegistroPoste& d = datosPoste;
    d.altura = p->GetFloatTag("ALTURA", 0);
    d.radioPosteOclusor = p->GetIntTag("RADIO_POSTE_OCLUSOR", 0);
    p->GetVector3Tag("POSICION_POSTE_OCLUSOR", d.posOclusor[0], d.posOclusor[1], d.posOclusor[2], 0, 0, 0);
    p->GetCadenaTag("CABLE", d.nombreCable, RegistroPoste::kLargoCable, "");
    if (p->FindTag("POSICION_BICHO")) {
        // The tag's presence is kept apart from its values, since 0 0 0 is a position too.
        d.tienePosicionBicho = 1;
        p->GetVector3Tag("POSICION_BICHO", d.posicionBicho[0], d.posicionBicho[1], d.posicionBicho[2], 0, 0, 0);
    }
    if (const NodoMsb* a = p->FindTag("POSICION_ESCALAR_ALTERNATIVA")) {
        d.tieneAlternativa = 1;
        a->GetVector3(d.posAlternativa[0], d.posAlternativa[1], d.posAlternativa[2]);
    }
    return 0;
}

int ComporPoste::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    // Copied once: if the entity turns later, this value stays behind.
    datosPoste.angulo = dueno->angulo;
    dueno->tipo = GetTipoDueno();
    dueno->datosTipo = &datosPoste;
    dueno->flagsB |= kPoste;
    return 0;
}

void ComporPoste::QuitaBicho() {
    if (bicho) {
        if (bicho->datosTipo == &datosPoste) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsB &= ~kPoste;
    }
    Compor::QuitaBicho();
}

void ComporPoste::PostInit() {
    if (!activo || !bicho) return;
    RegistroPoste& d = datosPoste;
    d.cable = g_Mundo && d.nombreCable[0] ? g_Mundo->FindCable(d.nombreCable) : nullptr;
    if (d.tienePosicionBicho) {
        Sector* s = SectorPoste(bicho);
        PoligonoSuelo* pol = s ? s->FindPoligonoZ(d.posicionBicho[0], d.posicionBicho[1], d.posicionBicho[2]) : nullptr;
        const float pos[3] = {d.posicionBicho[0], d.posicionBicho[1], d.posicionBicho[2]};
        bicho->flagsD |= kPosicionFija;
        // The entity is moved even when no polygon was found, and then gets a null one.
        bicho->SetPosicionPoligono(pos, pol, bicho->angulo);
    }
    // The selection zone stands where the pole does, as tall as the pole.
    if (Esfera* z = bicho->zonaSeleccion) {
        // This runs after the possible move, so the zone takes the final position.
        z->SetPosicion(bicho->pos, d.altura);
        z->SetParametro(bicho->angulo);
        z->sector = bicho->escenario;
    }
}

bool ComporPoste::GetPuntoSubida(const Bicho* poste, PosMundo& out) {
    const auto* c = poste ? dynamic_cast<const ComporPoste*>(poste->GetComportamiento()) : nullptr;
    if (!c) return false;
    const RegistroPoste& d = c->datosPoste;
    // Starting from the pole's position leaves its height in p for the two branches that set only
    // x and y.
    float p[3] = {poste->pos[0], poste->pos[1], poste->pos[2]};
    const Cable* cable = d.cable;
    if (d.tieneAlternativa) {
        std::memcpy(p, d.posAlternativa, sizeof p);
    } else if (cable && cable->GetNumNodos() > 0) {
        const Cable::Nodo& n0 = cable->GetNodo(0);
        // Only the first and last nodes count: the cable is taken as a straight line between them,
        // whatever its middle nodes do.
        const Cable::Nodo& n1 = cable->GetNodo(cable->GetNumNodos() - 1);
        const float a[2] = {n0.x, n0.y}, b[2] = {n1.x, n1.y};
        float t = 0;
        if (!CorteCirculo(a, b, poste->pos, kRadioAgarre, t)) return false;
        p[0] = a[0] + t * (b[0] - a[0]);
        p[1] = a[1] + t * (b[1] - a[1]);
    } else {
        // Half a turn, 2^31, becomes pi. A pole at (100, 50) with heading 0 gives the point (82,
        // 50).
        const double h = double(poste->angulo) * (3.141592653589793 / 2147483648.0);
        p[0] = poste->pos[0] - kRadioAgarre * float(std::cos(h));
        p[1] = poste->pos[1] - kRadioAgarre * float(std::sin(h));
    }
    Sector* s = SectorPoste(poste);
    PoligonoSuelo* pol = s ? s->FindPoligonoDesde(poste->pos, p, poste->poligono) : nullptr;
    if (!pol || !pol->IsTransitable() || (pol->flags & kSueloVetado)) return false;
    // The height comes from the ground found, not from p, and out is written only on success.
    out = PosMundo{p[0], p[1], pol->GetAlturaEn(p[0], p[1]), pol};
    return true;
}

bool ComporPoste::SerializaItems(int grabar, StreamGrabacion* s) {
    RegistroPoste& d = datosPoste;
    // Three filler bytes follow the flag byte, so flag and filler take four bytes together;
    // removing them would shift everything after.
    uint8_t relleno[3] = {};
    s->SerializaFloat(grabar, d.altura);
    s->SerializaInt32(grabar, d.radioPosteOclusor);
    s->SerializaUint8(grabar, d.tieneAlternativa);
    s->Serializa(grabar, relleno, 3);
    if (!FloatsPoste(grabar, s, d.posAlternativa) || !FloatsPoste(grabar, s, d.posOclusor)) return false;
    s->SerializaUint32(grabar, d.angulo);
    if (s->HayError() || SerializaRefCable(grabar, d.cable, s)) return false;
    if (!FloatsPoste(grabar, s, d.posicionBicho)) return false;
    // Any loaded value other than 0 becomes 1.
    if (!grabar) d.tieneAlternativa = d.tieneAlternativa ? 1 : 0;
    return true;
}
