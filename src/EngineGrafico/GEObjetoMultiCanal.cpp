// Particle systems: emission, motion, colour over life and square particles.
#include "EngineGrafico/GEObjetoMultiCanal.h"

#include "EngineGrafico/AzarEfectos.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

// Runs particle effects: a holder connects an effect to the view slots, the effect keeps the run
// flags, and its channels emit, move and draw fixed pools of particles. Avanza is the time step.
// For drawing, Prepara must come first for the slot, as it stores the projected positions and the
// look that Draw reads. Live particles point into their channel's descriptor, which must outlive
// them. Screen coordinates are clamped to 2^28 either way, so the difference of two still fits in
// 32 bits.
int32_t CoordenadaAcotada(float v) { return std::clamp(RedondeaAbajo(v), -(1 << 28), 1 << 28); }

// ---- particle ----

void GEParticulaMovil::Init(const GEParametrosParticula* p) {
    // Leaves the particle dead, since flags is cleared: Emite or a load sets FLAG_VIVA afterwards.
    // Position, colour and alpha keep their old values until they are written.
    plano.reset();
    parametros = p;
    velocidad = Vec3{};
    tam = 1.0f;
    vida = p ? p->vida : 0;
    sprite = p ? p->sprite : 0;
    flags = 0;
}

void GEParticulaMovil::Libera() { Mata(); }

void GEParticulaMovil::Avanza(const Vec3& viento) {
    if (!IsViva() || !parametros) return;
    const GEParametrosParticula& p = *parametros;
    // Acceleration is added before damping, and the new speed moves the particle in the same step:
    // speed 10, acceleration 2 and damping 0.5 give 6, and the particle moves by 6.
    velocidad.x = (velocidad.x + p.aceleracion.x + viento.x) * p.amortiguacion.x;
    velocidad.y = (velocidad.y + p.aceleracion.y + viento.y) * p.amortiguacion.y;
    velocidad.z = (velocidad.z + p.aceleracion.z + viento.z) * p.amortiguacion.z;
    posicion.x += velocidad.x;
    posicion.y += velocidad.y;
    posicion.z += velocidad.z;
    if (plano) {
        const GEPlanoParticula& s = *plano;
        // The signed distance to the plane, provided that (a, b, c) has length one; the bounce
        // below relies on that too.
        float d = s.a * posicion.x + s.b * posicion.y + s.c * posicion.z + s.d;
        if (d <= 0.0f) {
            if (s.flags & GEPlanoParticula::FLAG_MATA) {
                Mata();
                return;
            }
            if (s.flags & GEPlanoParticula::FLAG_REBOTA) {
                // Mirrors the position back to the front. With the plane z = 0 and restitution
                // 0.5, z = -3 becomes 3 and a speed of -4 becomes 2: vn is -4 * 1.5 = -6, and it
                // is subtracted.
                posicion.x -= 2.0f * d * s.a;
                posicion.y -= 2.0f * d * s.b;
                posicion.z -= 2.0f * d * s.c;
                float vn = (velocidad.x * s.a + velocidad.y * s.b + velocidad.z * s.c) * (s.restitucion + 1.0f);
                velocidad.x -= vn * s.a;
                velocidad.y -= vn * s.b;
                velocidad.z -= vn * s.c;
            }
            // One contact only: later crossings are ignored.
            plano.reset();
        }
    }
    // The life is spent after the move, so a particle born with 1 moves once and dies in that
    // step.
    if (vida > 0) vida--;
    if (vida == 0) Mata();
}

// ---- channel ----

void GECanal::SetDescriptor(GEDescriptorParticulas* d) {
    // The old pool goes before the new one is made, and the count is raised only after the
    // allocation succeeds, so a failure leaves an empty channel. The channel also stops and needs
    // Arranca again.
    particulas.reset();
    numParticulas = 0;
    descriptor = d;
    cuenta = 0;
    activo = 0;
    if (d && d->numParticulas > 0) {
        particulas.reset(new (std::nothrow) GEParticulaMovil[d->numParticulas]);
        if (particulas) numParticulas = d->numParticulas;
    }
}

// Starts up to rafaga particles in dead places of the pool, unless a pause is still counting down
// in cuenta. Dead places are reused, so the pool does not grow.
void GECanal::Emite(int32_t rafaga) {
    if (!descriptor) return;
    GEDescriptorParticulas& d = *descriptor;
    if (cuenta > 0) cuenta--;
    int32_t iniciadas = 0;
    if (cuenta == 0) {
        for (uint32_t i = 0; i < numParticulas && iniciadas < rafaga; i++) {
            GEParticulaMovil& q = particulas[i];
            if (q.IsViva()) continue;
            // The particle keeps a pointer to the descriptor's parameters, not a copy: later
            // changes to them reach particles already alive.
            q.Init(&d.p);
            // Each particle gets its own copy of the plane, because its first contact discards it.
            if (d.p.conPlano && d.p.plano) q.plano.reset(new (std::nothrow) GEPlanoParticula(*d.p.plano));
            float angulo = 0.0f, distancia = 0.0f;
            // Scatters the start over a disc in 100 directions, at whole distances below
            // radioDisco. The test also avoids a modulo by zero.
            if (d.radioDisco > 0) {
                int32_t a = AzarEfectos();
                int32_t b = AzarEfectos();
                angulo = float(a % 100) * 0.01f * 6.2831855f;
                distancia = float(b % d.radioDisco);
            }
            // The draws are made in a fixed order, two more beforehand when there is a disc.
            // Changing their number or order changes every later effect that uses the same
            // sequence.
            const int32_t ax = AzarEfectos(), ay = AzarEfectos(), az = AzarEfectos();
            // For a non-negative draw the remainder runs from -50 to 50, so the spread is half of
            // dispersion either way: a remainder of 100 with dispersion 4 adds 2 to the base
            // speed.
            q.velocidad.x = float(ax % 101 - 50) * d.dispersion.x * 0.01f + d.velocidad.x;
            q.velocidad.y = float(ay % 101 - 50) * d.dispersion.y * 0.01f + d.velocidad.y;
            q.velocidad.z = float(az % 101 - 50) * d.dispersion.z * 0.01f + d.velocidad.z;
            // A particle of a random image takes its pick now, from the draws it already made: a
            // pick at drawing time would make the effects' numbers hang on how many frames are drawn.
            if (q.sprite < 0) q.sprite = int16_t(-1 - ((ax ^ (ay << 5) ^ (az << 10)) & 0x3fff));
            q.posicion = Vec3{d.posicion.x + distancia * std::cos(angulo), d.posicion.y + distancia * std::sin(angulo),
                              d.posicion.z};
            q.flags |= GEParticulaMovil::FLAG_VIVA;
            iniciadas++;
        }
    }
    // A tick that could start nothing begins the pause. With 10 places, bursts of 4 and no deaths,
    // the ticks start 4, 4, 2 and then 0. A pausa of 3 then lets the third following tick try
    // again.
    if (iniciadas == 0 && cuenta == 0) cuenta = d.pausa;
}

void GECanal::Avanza() {
    // Emission comes before motion, so a new particle already moves in its first tick. A stopped
    // channel still moves the particles it has.
    if (activo) Emite(descriptor ? descriptor->porTick : 0);
    for (uint32_t i = 0; i < numParticulas; i++)
        if (particulas[i].IsViva()) particulas[i].Avanza(Vec3{});
}

bool GECanal::HayVivas() const {
    for (uint32_t i = 0; i < numParticulas; i++)
        if (particulas[i].IsViva()) return true;
    return false;
}

void GECanal::MataTodas() {
    for (uint32_t i = 0; i < numParticulas; i++) particulas[i].Mata();
}

void GECanal::Prepara(int slot, const VistaDibujo& vista, GERectParticulas& r) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA) return;
    for (uint32_t i = 0; i < numParticulas; i++) {
        GEParticulaMovil& q = particulas[i];
        if (!q.IsViva() || !q.parametros) continue;
        Vec2& s = q.pantalla[slot];
        // Each slot has its own projected position, so several views can be prepared before any is
        // drawn.
        if (vista.proyeccion) vista.proyeccion->Proyecta(s, q.posicion);
        // r is widened, not set: the caller passes the same bounds through all channels to get
        // their union.
        r.x0 = std::min(r.x0, std::floor(s.x));
        r.y0 = std::min(r.y0, std::floor(s.y));
        r.x1 = std::max(r.x1, std::ceil(s.x));
        r.y1 = std::max(r.y1, std::ceil(s.y));
        AplicaVida(q);
    }
}

// Derives colour, alpha and size from the life left. At full life they equal the birth values and
// at zero the death values. The result depends only on the life, so repeating the call in the same
// tick changes nothing.
void GECanal::AplicaVida(GEParticulaMovil& q) {
    if (!q.IsViva() || !q.parametros) return;
    const GEParametrosParticula& p = *q.parametros;
    int32_t vidaTotal = p.vida, resto = q.vida;
    // Without a total life there is nothing to divide by, and the look stays as it was.
    if (vidaTotal <= 0) return;
    if (p.flags & GEParametrosParticula::FLAG_DEGRADADO) {
        int32_t c[3];
        // Going from 200 to 100 over 10 ticks with 5 left: 100 - 5 * (100 - 200) / 10 = 150.
        for (int k = 0; k < 3; k++) c[k] = p.colorMuere[k] - resto * (p.colorMuere[k] - p.colorNace[k]) / vidaTotal;
        // Packs 8-bit channels into RGB565 by dropping the low 3, 2 and 3 bits.
        q.color = ((c[0] & 0xF8) << 8) | ((c[1] & 0xFC) << 3) | ((c[2] & 0xF8) >> 3);
    }
    if (p.flags & GEParametrosParticula::FLAG_ALFA)
        q.alfa = uint8_t(p.alfaMuere - (p.alfaMuere - p.alfaNace) * resto / vidaTotal);
    q.tam = p.tamMuere - (p.tamMuere - p.tamNace) * float(resto) / float(vidaTotal);
    // Comes after the gradient, so a palette colour replaces it when both flags are set.
    if ((p.flags & GEParametrosParticula::FLAG_PALETA) && p.paleta && p.paleta->numColores > 0) {
        int32_t n = p.paleta->numColores;
        // With a cycle the index is the life spent modulo its length; otherwise the whole palette
        // is stretched over the life: 16 colours, 15 of 30 ticks spent, gives 15 * 15 / 30 = 7.
        int32_t indice = p.cicloPaleta ? int32_t(uint32_t(vidaTotal - resto) % p.cicloPaleta)
                                       : (n - 1) * (vidaTotal - resto) / vidaTotal;
        // The table is read before any range check, so it needs an entry for every index the line
        // above can give.
        if (p.indicesPaleta) indice = p.indicesPaleta[indice];
        const uint16_t* fila = p.paleta->GetFila(0);
        // An index outside the palette leaves the earlier colour in place.
        if (fila && indice >= 0 && indice < n) q.color = fila[indice];
    }
}

void GECanal::Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo& clip,
                   GEElementoGrafico* mascara, const Point& esquina) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA) return;
    for (uint32_t i = 0; i < numParticulas; i++) {
        GEParticulaMovil& q = particulas[i];
        if (!q.IsViva() || !q.parametros) continue;
        if (mascara) {
            // The mask is asked only at the particle's centre, so a square is drawn whole or
            // skipped whole. The difference is taken in 64 bits and checked before narrowing. A
            // failed read leaves the particle visible.
            const int64_t columna = int64_t(CoordenadaAcotada(q.pantalla[slot].x)) - esquina.x;
            const int64_t fila = int64_t(CoordenadaAcotada(q.pantalla[slot].y)) - esquina.y;
            uint8_t b = 0;
            if (columna >= INT32_MIN && columna <= INT32_MAX && fila >= INT32_MIN && fila <= INT32_MAX &&
                mascara->LeeFila(int32_t(fila), int32_t(columna), 1, &b, 0) == 0 && b == 2)
                continue;
        }
        // Half the side in pixels, at least 0.5 so that small particles remain about a pixel wide:
        // zoom 2 and size 3 give 3, a square of 6.
        float h = origen.z * q.tam < 1.0f ? 0.5f : 0.5f * origen.z * q.tam;
        float cx = (q.pantalla[slot].x - origen.x) * origen.z;
        float cy = (q.pantalla[slot].y - origen.y) * origen.z;
        int32_t x0 = std::max(CoordenadaAcotada(cx - h), clip.x), y0 = std::max(CoordenadaAcotada(cy - h), clip.y);
        int32_t x1 = std::min(CoordenadaAcotada(cx + h), clip.x + clip.ancho);
        int32_t y1 = std::min(CoordenadaAcotada(cy + h), clip.y + clip.alto);
        if (x1 <= x0) x1 = x0 + 1; // at least one pixel
        if (y1 <= y0) y1 = y0 + 1;
        // The one-pixel minimum above can reach past the far edges of the clip, so squares
        // starting at or beyond them are dropped.
        if (x0 >= clip.x + clip.ancho || y0 >= clip.y + clip.alto) continue;
        uint8_t f = q.parametros->flags;
        uint16_t color = uint16_t(q.color);
        GERectangulo r{x0, y0, x1 - x0, y1 - y0};
        // Additive drawing takes precedence when the alpha flag is set as well.
        if (f & GEParametrosParticula::FLAG_SUMA) {
            area.FillRect(r, color, DIBUJO_SUMA);
        } else if (f & GEParametrosParticula::FLAG_ALFA) {
            // The level is capped at 32 and put back to 32 after the fill, so later spans do not
            // inherit this particle's alpha.
            SetAlfaSpan(std::min<int32_t>(q.alfa, 32));
            area.FillRect(r, color, DIBUJO_ALFA);
            SetAlfaSpan(32);
        } else {
            area.FillRect(r, color, DIBUJO_NORMAL);
        }
    }
}

// ---- multi-channel effect ----

int GEObjetoMultiCanal::Init(uint32_t n) {
    Libera();
    // A new effect counts as finished until Arranca. Zero channels is accepted and gives an effect
    // that shows nothing.
    flags = FLAG_ACABADO;
    if (n == 0) return 0;
    canales.reset(new (std::nothrow) GECanal[n]);
    if (!canales) return 1;
    numCanales = n;
    return 0;
}

void GEObjetoMultiCanal::Libera() {
    canales.reset();
    numCanales = 0;
}

void GEObjetoMultiCanal::SetCanal(uint32_t i, GEDescriptorParticulas* d) {
    if (i < numCanales) canales[i].SetDescriptor(d);
}

// Moves the point of emission held in the descriptors; particles already in flight keep their own
// positions.
void GEObjetoMultiCanal::SetPosicion(float x, float y, float z) {
    for (uint32_t i = 0; i < numCanales; i++)
        if (canales[i].descriptor) canales[i].descriptor->posicion = Vec3{x, y, z};
}

void GEObjetoMultiCanal::SetVelocidad(const Vec3& v) {
    for (uint32_t i = 0; i < numCanales; i++)
        if (canales[i].descriptor) canales[i].descriptor->velocidad = v;
}

// Only the pointer is stored here and Emite copies the plane later, so it must stay valid while
// particles can still be emitted. Live particles keep the plane they were born with.
void GEObjetoMultiCanal::SetPlano(uint8_t on, const GEPlanoParticula* plano) {
    for (uint32_t i = 0; i < numCanales; i++)
        if (canales[i].descriptor) {
            canales[i].descriptor->p.conPlano = on;
            canales[i].descriptor->p.plano = plano;
        }
}

// Pauses in progress are not reset: a channel with cuenta above zero finishes counting first.
void GEObjetoMultiCanal::Arranca() {
    flags = (flags & ~FLAG_ACABADO) | FLAG_CORRIENDO;
    for (uint32_t i = 0; i < numCanales; i++) canales[i].activo = 1;
}

// Stops emission only. Live particles play out, and Avanza marks the effect finished once none is
// left.
void GEObjetoMultiCanal::Para() {
    flags &= ~FLAG_CORRIENDO;
    for (uint32_t i = 0; i < numCanales; i++) canales[i].activo = 0;
}

// Kills every particle at once, unlike Para. FLAG_UNA_VEZ and the channels' pauses are kept.
void GEObjetoMultiCanal::Reinicia() {
    flags = (flags & ~FLAG_CORRIENDO) | FLAG_ACABADO;
    for (uint32_t i = 0; i < numCanales; i++) {
        canales[i].activo = 0;
        canales[i].MataTodas();
    }
}

bool GEObjetoMultiCanal::HayVivas() const {
    for (uint32_t i = 0; i < numCanales; i++)
        if (canales[i].HayVivas()) return true;
    return false;
}

void GEObjetoMultiCanal::Avanza() {
    for (uint32_t i = 0; i < numCanales; i++) canales[i].Avanza();
    // A running effect that repeats is not finished even while no particle is alive, for example
    // during a pause.
    if ((flags & FLAG_CORRIENDO) && !(flags & FLAG_UNA_VEZ)) {
        flags &= ~FLAG_ACABADO;
        return;
    }
    if (HayVivas()) {
        flags &= ~FLAG_ACABADO;
        return;
    }
    // Reached when the effect is stopped or plays once and its last particle has died: it switches
    // the channels off and sets FLAG_ACABADO.
    Reinicia();
}

int32_t GEObjetoMultiCanal::Prepara(int slot, const VistaDibujo& vista, GERectangulo& r) {
    GERectParticulas g;
    for (uint32_t i = 0; i < numCanales; i++) canales[i].Prepara(slot, vista, g);
    // Bounds that end before they start mean that no live particle was added.
    if (g.x1 < g.x0 || g.y1 < g.y0) {
        r = GERectangulo{0, 0, 0, 0};
        return 0;
    }
    int32_t x0 = CoordenadaAcotada(g.x0), y0 = CoordenadaAcotada(g.y0);
    // A single particle on whole coordinates gives a rectangle of zero size, so a zero width here
    // does not prove the effect empty.
    r = GERectangulo{x0, y0, CoordenadaAcotada(g.x1) - x0, CoordenadaAcotada(g.y1) - y0};
    return r.alto;
}

bool GEObjetoMultiCanal::RectPantalla(const GEAreaDibujo& area, const Vec3& origen, const GERectangulo& r,
                                      GERectangulo& out) {
    // Squares reach half a particle beyond their centres: one pixel of margin keeps them whole.
    GERectangulo s{CoordenadaAcotada((float(r.x) - origen.x) * origen.z) - 1,
                   CoordenadaAcotada((float(r.y) - origen.y) * origen.z) - 1,
                   CoordenadaAcotada(float(r.ancho) * origen.z) + 2, CoordenadaAcotada(float(r.alto) * origen.z) + 2};
    GERectangulo c;
    GEDesplazamiento d;
    if (!area.Clip(c, d, s)) return false;
    // Clip answers in coordinates that include the area's own corner; subtracting it gives the
    // area-relative clip used for the squares.
    out = GERectangulo{c.x - area.x, c.y - area.y, c.ancho, c.alto};
    return true;
}

void GEObjetoMultiCanal::Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo& r,
                              GEElementoGrafico* mascara) {
    GERectangulo clip;
    // With nothing of the effect inside the area, no channel is visited.
    if (!RectPantalla(area, origen, r, clip)) return;
    // The mask's rows and columns start at the effect's rectangle.
    GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
    for (uint32_t i = 0; i < numCanales; i++) canales[i].Draw(area, slot, origen, clip, m, Point{r.x, r.y});
}

// ---- effect holder ----

void GEObjetoCanales::PreparaVista(int slot, const VistaDibujo& vista, const Vec3*, uint32_t, const ZoomPar* z,
                                   int32_t) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA) return;
    // Cleared first, so that a slot left early is reported as empty.
    conParticulas_[slot] = false;
    if (!enUso || !efecto) {
        extension[slot] = GERectangulo{0, 0, 0, 0};
        rectPantalla[slot] = extension[slot];
        return;
    }
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    efecto->Prepara(slot, vista, extension[slot]);
    rectPantalla[slot] = extension[slot];
    // Recorded apart from the rectangle, because live particles can have a box of zero width or
    // height.
    conParticulas_[slot] = efecto->HayVivas();
    flags |= FLAG_VISIBLE;
}

// Replaces the base test on width: a slot with live particles always gives at least one pixel each
// way, even when they all project onto one point.
bool GEObjetoCanales::GetRectPantalla(GERectangulo& out, int slot) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || !enUso || !efecto || !conParticulas_[slot]) return false;
    out = rectPantalla[slot];
    out.ancho = std::max(out.ancho, 1);
    out.alto = std::max(out.alto, 1);
    return true;
}

bool GEObjetoCanales::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo&, const Vec2*, int32_t, int32_t) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA) return false;
    // Only restores the screen rectangle from the extent; the particles are drawn in
    // DibujaMascara.
    rectPantalla[slot] = extension[slot];
    return false;
}

void GEObjetoCanales::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                    GEElementoGrafico* mascara) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || !enUso || !efecto || !origen) return;
    // Placed and scaled as the view draws its background.
    const float z = vista.escala > 0.0f ? vista.escala : zoom;
    // The extent from PreparaVista serves as both the clipping box and the mask's corner, so the
    // slot must be prepared first.
    efecto->Draw(area, slot, Vec3{origen->x, origen->y, z}, extension[slot], mascara);
}

namespace {

void SerializaVec3Canal(int grabar, StreamGrabacion* s, Vec3& v) {
    s->SerializaFloat(grabar, v.x);
    s->SerializaFloat(grabar, v.y);
    s->SerializaFloat(grabar, v.z);
}

} // namespace

// Saves or loads with the same sequence of calls, depending on grabar, so their order is the
// stream's layout. A load needs an effect already built with the same channels, pool sizes and
// descriptors. When it fails midway, what was read before stays applied. Projected positions are
// not stored: Prepara must run again before a draw.
int GEObjetoMultiCanal::SerializaEstado(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, flags);
    uint32_t n = numCanales;
    s->SerializaUint32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar && n != numCanales) {
        s->MarcaError("particle effect with another channel count");
        return 1;
    }
    for (uint32_t c = 0; c < numCanales && !s->HayError(); c++) {
        GECanal& canal = canales[c];
        s->SerializaInt32(grabar, canal.cuenta);
        s->SerializaUint8(grabar, canal.activo);
        // Loading overwrites this flag and m, and both are then compared with the channel as
        // built.
        uint8_t hayDescriptor = canal.descriptor ? 1 : 0;
        s->SerializaUint8(grabar, hayDescriptor);
        uint32_t m = canal.numParticulas;
        s->SerializaUint32(grabar, m);
        if (s->HayError()) return 1;
        if (!grabar && (m != canal.numParticulas || hayDescriptor != (canal.descriptor ? 1 : 0))) {
            s->MarcaError("particle channel of another size");
            return 1;
        }
        // These two can change during play through SetPosicion and SetVelocidad, so they travel
        // with the state.
        if (canal.descriptor) {
            SerializaVec3Canal(grabar, s, canal.descriptor->posicion);
            SerializaVec3Canal(grabar, s, canal.descriptor->velocidad);
        }
        for (uint32_t i = 0; i < canal.numParticulas && !s->HayError(); i++) {
            GEParticulaMovil& q = canal.particulas[i];
            uint8_t viva = q.IsViva() ? 1 : 0;
            // The draw-made fields are saved as a draw would make them now: a drawn run and an
            // undrawn one save the same particles.
            if (grabar && viva) GECanal::AplicaVida(q);
            s->SerializaUint8(grabar, viva);
            if (s->HayError()) return 1;
            // A dead particle takes a single byte, and loading one kills whatever occupied its
            // place.
            if (!viva) {
                if (!grabar) q.Mata();
                continue;
            }
            if (!grabar && !canal.descriptor) {
                s->MarcaError("a live particle without its channel's descriptor");
                return 1;
            }
            // Must precede the reads below: it binds the parameters and clears the old plane, and
            // would otherwise wipe the loaded life, flags, size and sprite.
            if (!grabar) q.Init(&canal.descriptor->p);
            SerializaVec3Canal(grabar, s, q.posicion);
            SerializaVec3Canal(grabar, s, q.velocidad);
            s->SerializaUint16(grabar, q.vida);
            s->SerializaInt32(grabar, q.color);
            s->SerializaUint8(grabar, q.alfa);
            s->SerializaUint16(grabar, q.flags);
            s->SerializaFloat(grabar, q.tam);
            s->SerializaInt16(grabar, q.sprite);
            uint8_t hayPlano = q.plano ? 1 : 0;
            s->SerializaUint8(grabar, hayPlano);
            if (s->HayError()) return 1;
            // The draw reads the palette by the life spent: no more than a particle is born with.
            if (!grabar && q.parametros && q.parametros->vida > 0 && int32_t(q.vida) > q.parametros->vida) {
                s->MarcaError("a particle with more life than it is born with");
                return 1;
            }
            if (!grabar) {
                // Set again after the stored flags are read, so a particle saved as alive is alive
                // whatever they hold.
                q.flags |= GEParticulaMovil::FLAG_VIVA;
                // Loading makes an empty plane, or none, to match the saved flag, and the fields
                // are filled below. A particle whose plane was spent in a contact comes back
                // without one.
                q.plano.reset(hayPlano ? new (std::nothrow) GEPlanoParticula : nullptr);
                if (hayPlano && !q.plano) {
                    s->MarcaError("no memory for a particle's plane");
                    return 1;
                }
            }
            if (q.plano) {
                GEPlanoParticula& pl = *q.plano;
                s->SerializaFloat(grabar, pl.a);
                s->SerializaFloat(grabar, pl.b);
                s->SerializaFloat(grabar, pl.c);
                s->SerializaFloat(grabar, pl.d);
                s->SerializaInt32(grabar, pl.flags);
                s->SerializaFloat(grabar, pl.restitucion);
            }
        }
    }
    return s->HayError() ? 1 : 0;
}
