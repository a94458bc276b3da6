// Animation channels, transitions and blends, and sampling of key tracks.
#include "EngineGrafico/Animacion/GEAnimacion3d.h"

#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Scales a stored rotation component so that 32767 becomes about 1.0.
constexpr float kARotacion = 0.00003051851f;

float NumFrames(const EntradaAnimacion* e) { return e ? float(e->numFrames) : 0.0f; }

// The scan of a track's key times: before, after, first and last scanned keys (-1 when none).
struct Tramo {
    int32_t antes = -1, despues = -1, primero = -1, ultimo = -1;
};

// Expects ascending times. The scan stops once it has a key on both sides of f, so ultimo is the
// final usable key only when one side is missing.
Tramo Busca(const uint8_t* tiempos, uint32_t k, float f, bool bucle) {
    Tramo t;
    // A looping track's last key repeats the first and is left out, so a looping track with a
    // single key scans nothing.
    uint32_t fin = bucle && k > 0 ? k - 1 : k;
    for (uint32_t i = 0; i < fin; i++) {
        if (t.primero < 0) t.primero = int32_t(i);
        t.ultimo = int32_t(i);
        if (float(tiempos[i]) <= f)
            t.antes = int32_t(i);
        else if (t.despues < 0)
            t.despues = int32_t(i);
        if (t.antes >= 0 && t.despues >= 0) break;
    }
    return t;
}

// Which keys to mix and with what weight for the later one; false when nothing was scanned.
bool Pesos(const uint8_t* tiempos, uint32_t k, float f, float n, bool bucle, int32_t& a, int32_t& b, float& t) {
    Tramo tr = Busca(tiempos, k, f, bucle);
    if (tr.primero < 0) return false;
    if (tr.antes >= 0 && tr.despues >= 0) {
        a = tr.antes;
        b = tr.despues;
        float ta = tiempos[a], tb = tiempos[b];
        // The divisor cannot be zero here, because ta <= f < tb.
        t = (f - ta) / (tb - ta);
    } else if (tr.antes < 0) {
        b = tr.despues;
        // Outside its keys, a track that does not loop holds the nearest key.
        if (!bucle) {
            a = b;
            t = 0.0f;
        } else {
            a = tr.ultimo;
            // The last key is moved one cycle back to come before f. With usable keys at 5 and 15,
            // n = 30 and f = 2, ta is -15, tb is 5 and t is 17 / 20 = 0.85.
            float ta = float(tiempos[a]) - n, tb = tiempos[b];
            t = tb != ta ? (f - ta) / (tb - ta) : 0.0f;
        }
    } else {
        a = tr.antes;
        if (!bucle) {
            b = a;
            t = 0.0f;
        } else {
            b = tr.primero;
            // Here the first key is moved one cycle ahead. With the same keys and f = 25, ta is
            // 15, tb is 35 and t is 0.5.
            float ta = tiempos[a], tb = float(tiempos[b]) + n;
            t = tb != ta ? (f - ta) / (tb - ta) : 0.0f;
        }
    }
    return true;
}

Quaternion DeClave(const ClaveRotacion& c) {
    return {float(c.x) * kARotacion, float(c.y) * kARotacion, float(c.z) * kARotacion, float(c.w) * kARotacion};
}

} // namespace

Quaternion MuestreaRotacion(const PistasAnimacion* pistas, uint32_t hueso, float f, float n, bool bucle) {
    const PistaNodo* p = pistas ? pistas->GetPista(hueso) : nullptr;
    // A bone without rotation keys gets the default quaternion, just as one without position keys
    // gets zeros in MuestreaPosicion.
    if (!p || p->numRot == 0) return Quaternion{};
    const AlmacenClaves* a = pistas->modelo->GetAlmacen();
    // The model keeps the keys of its tracks in common arrays, and the track holds offsets into
    // them; times and keys share the same index after this.
    const uint8_t* tiempos = a->tiemposRot.data() + p->tiemposRot;
    const ClaveRotacion* claves = a->clavesRot.data() + p->clavesRot;
    int32_t ia = 0, ib = 0;
    float t = 0.0f;
    if (!Pesos(tiempos, p->numRot, f, n, bucle, ia, ib, t)) return Quaternion{};
    if (ia == ib) return DeClave(claves[ia]);
    return InterpolaQuaternion(DeClave(claves[ia]), DeClave(claves[ib]), t);
}

void MuestreaPosicion(const PistasAnimacion* pistas, uint32_t hueso, float f, float n, bool bucle, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    const PistaNodo* p = pistas ? pistas->GetPista(hueso) : nullptr;
    if (!p || p->numPos == 0) return;
    const AlmacenClaves* a = pistas->modelo->GetAlmacen();
    const uint8_t* tiempos = a->tiemposPos.data() + p->tiemposPos;
    const ClavePosicion* claves = a->clavesPos.data() + p->clavesPos;
    int32_t ia = 0, ib = 0;
    float t = 0.0f;
    if (!Pesos(tiempos, p->numPos, f, n, bucle, ia, ib, t)) return;
    const ClavePosicion& ca = claves[ia];
    const ClavePosicion& cb = claves[ib];
    // Positions are fixed point with 256 steps to the unit, so a stored 384 is 1.5.
    const float pa[3] = {ca.x / 256.0f, ca.y / 256.0f, ca.z / 256.0f};
    const float pb[3] = {cb.x / 256.0f, cb.y / 256.0f, cb.z / 256.0f};
    for (int d = 0; d < 3; d++) out[d] = ia == ib ? pa[d] : (1.0f - t) * pa[d] + t * pb[d];
}

void GECanalAnimacion3d::Init(GETablaAnimaciones* t) {
    tabla = t;
    entrada = t ? t->GetEntrada(0) : nullptr;
    frame = 0.0f;
    flags = 0;
}

void GECanalAnimacion3d::SetEntrada(EntradaAnimacion* e, float inicio, bool adelante) {
    // A null entry leaves the channel playing what it had, with frame and direction unchanged.
    if (!e) return;
    entrada = e;
    if (adelante)
        flags &= ~uint32_t(FLAG_ATRAS);
    else
        flags |= FLAG_ATRAS;
    if (inicio == -1.0f)
        frame = adelante ? 0.0f : float(e->numFrames) - 1.0f;
    else
        frame = inicio;
}

bool GECanalAnimacion3d::IsFrameDentro(float f) const {
    // With no entry there is no range to leave, so end rules that would dereference the entry are
    // not reached.
    if (!entrada) return true;
    // Truncation toward zero; frames beyond any count are outside.
    if (!(f > -1.0f) || !(f < 4294967296.0f)) return false;
    // Frames between -1 and 0 count as frame 0, and a fraction past the last whole frame is still
    // inside: 39.9 is within 40 frames.
    uint32_t i = uint32_t(f < 0.0f ? 0.0f : f);
    // An empty animation still accepts frame 0, which gives Resuelve a place to stop.
    return i < entrada->numFrames || (entrada->numFrames == 0 && i == 0);
}

// Applies the end rule once for a frame past the end. A following animation takes precedence over
// the loop and bounce flags, and with neither flag the last frame is held. The entry must not be
// null.
float GECanalAnimacion3d::FinAdelante(float f) {
    EntradaAnimacion* e = entrada;
    float n = NumFrames(e);
    if (e->siguiente == -1) {
        // With 40 frames, frame 43 wraps to 3.
        if (e->flags & EntradaAnimacion::FLAG_BUCLE) return std::fmod(f, n);
        if (!(e->flags & EntradaAnimacion::FLAG_REBOTE)) return n - 1.0f;
        flags |= FLAG_ATRAS;
        // A bounce turns the channel backward and reflects the excess: with 40 frames, 43 becomes
        // 39 - 3 = 36.
        return (n - 1.0f) - std::fmod(f, n);
    }
    EntradaAnimacion* sig = tabla->GetEntrada(uint32_t(e->siguiente));
    // An index the table cannot resolve falls back to animation 0.
    entrada = sig ? sig : tabla->GetEntrada(0);
    flags |= FLAG_CAMBIO;
    // The excess carries into the next animation, so 43 after 40 frames starts it at 3.
    return f - n;
}

float GECanalAnimacion3d::FinAtras(float f) {
    EntradaAnimacion* e = entrada;
    float n = NumFrames(e);
    if (e->anterior == -1) {
        // Only one length is added, so -3 becomes 37 with 40 frames, while a larger step back
        // needs further rounds in Resuelve.
        if (e->flags & EntradaAnimacion::FLAG_BUCLE) return f + n;
        if (!(e->flags & EntradaAnimacion::FLAG_REBOTE)) return 0.0f;
        flags &= ~uint32_t(FLAG_ATRAS);
        return -f;
    }
    EntradaAnimacion* ant = tabla->GetEntrada(uint32_t(e->anterior));
    entrada = ant ? ant : tabla->GetEntrada(0);
    flags |= FLAG_CAMBIO;
    return -f;
}

void GECanalAnimacion3d::Resuelve() {
    // The flag reports a change of entry during this call only, and Refresca reads it straight
    // afterwards.
    flags &= ~uint32_t(FLAG_CAMBIO);
    // A channel without an entry has only frame 0.
    if (!entrada) {
        frame = 0.0f;
        return;
    }
    // Not a number never comes inside: it stands for frame 0.
    if (frame != frame) frame = 0.0f;
    // Each round either lands inside or moves on by a whole animation; a chain of empty or
    // short animations ends at its bound rather than spinning.
    for (int vueltas = 0; !IsFrameDentro(frame); vueltas++) {
        // The empty case is tested before the end rules, which would otherwise call fmod with a
        // zero length.
        if (entrada->numFrames == 0 || vueltas >= 1024) {
            frame = 0.0f;
            break;
        }
        frame = IsAtras() ? FinAtras(frame) : FinAdelante(frame);
    }
}

// Binds the instance to a model and puts both channels on animation 0. A null model gives an
// unbound state and a null mesh.
GEObjetoMalla* GEAnimacion3d::Init(GEDatosAnimacion3d* m) {
    modelo = m;
    GETablaAnimaciones* t = m ? m->GetAnimaciones() : nullptr;
    canal1.Init(t);
    canal2.Init(t);
    longitudTransicion = transcurrido = 0;
    siguiendoViejo = sincronizaFase = 0;
    params.Init();
    params.pistas1 = m ? m->GetPistas(0) : nullptr;
    params.peso = 0.0f;
    params.bucles = 0;
    malla = m ? m->GetMalla() : nullptr;
    modo = 0;
    enlazado = m ? 1 : 0;
    return malla;
}

// Drops the model and mesh pointers without deleting what they point to.
void GEAnimacion3d::Libera() {
    enlazado = 0;
    modelo = nullptr;
    malla = nullptr;
}

// Copies a channel into the draw parameters. Call it whenever the channel's entry changes, since
// tracks, length and loop bit depend on the entry; without an entry or model they become null,
// zero and clear.
void GEAnimacion3d::Actualiza(GECanalAnimacion3d& c, bool segundo) {
    const PistasAnimacion* p = nullptr;
    float n = 0.0f;
    bool bucle = false;
    if (c.entrada && modelo) {
        p = modelo->GetPistas(c.tabla->IndiceDe(c.entrada));
        n = float(c.entrada->numFrames);
        bucle = c.entrada->flags & EntradaAnimacion::FLAG_BUCLE;
    }
    uint32_t bit = segundo ? 2u : 1u;
    params.bucles = bucle ? params.bucles | bit : params.bucles & ~bit;
    if (segundo) {
        params.pistas2 = p;
        params.numFrames2 = n;
        params.frame2 = c.frame;
    } else {
        params.pistas1 = p;
        params.numFrames1 = n;
        params.frame1 = c.frame;
    }
}

void GEAnimacion3d::ActualizaPose1() { Actualiza(canal1, false); }
void GEAnimacion3d::ActualizaPose2() { Actualiza(canal2, true); }

int GEAnimacion3d::SetAnimacion(int32_t i, float inicio, bool adelante) {
    GETablaAnimaciones* t = modelo ? modelo->GetAnimaciones() : nullptr;
    // A bad index returns 1 before anything is touched, so the current animation goes on.
    if (!t || i < 0 || uint32_t(i) >= t->GetNumero()) return 1;
    canal1.SetEntrada(t->GetEntrada(uint32_t(i)), inicio, adelante);
    params.LimpiaPistas();
    ActualizaPose1();
    params.peso = 0.0f;
    params.pistas2 = nullptr;
    modo = 0;
    return 0;
}

int GEAnimacion3d::SetAnimacionPorNombre(const char* nombre, float inicio, bool adelante) {
    int32_t i = modelo ? modelo->GetAnimaciones()->Find(nombre) : -1;
    // A name that is not found selects animation 0 instead of failing.
    return SetAnimacion(i < 0 ? 0 : i, inicio, adelante);
}

int GEAnimacion3d::SetTransicion(int32_t i, uint32_t longitud, int32_t m, float inicio, bool adelante) {
    modo &= ~uint32_t(MODO_MEZCLA);
    GETablaAnimaciones* t = modelo ? modelo->GetAnimaciones() : nullptr;
    EntradaAnimacion* e = t && i >= 0 ? t->GetEntrada(uint32_t(i)) : nullptr;
    if (longitud != 0 && i != -1 && e) {
        modo |= MODO_TRANSICION;
        // The old animation moves to channel 2 before channel 1 is overwritten, so channel 1 holds
        // the new one from the start. Only the direction flag is carried over.
        canal2.entrada = canal1.entrada;
        canal2.frame = canal1.frame;
        canal2.flags = canal1.flags & GECanalAnimacion3d::FLAG_ATRAS;
        ActualizaPose2();
        if (m == 2) {
            float n2 = NumFrames(canal2.entrada);
            // Mode 2 ignores the given start and keeps the same fraction of the cycle: old frame
            // 10 of 40 starts a 20-frame animation at 5.
            inicio = n2 > 0.0f ? canal2.frame / n2 * float(e->numFrames) : 0.0f;
        }
        canal1.SetEntrada(e, inicio, adelante);
        ActualizaPose1();
        longitudTransicion = longitud;
        transcurrido = 0;
        params.peso = 0.0f;
        // In modes 0 and 2 the old animation keeps moving under AvanzaDelta; in other modes it
        // stays frozen on its frame.
        siguiendoViejo = m == 0 || m == 2;
        sincronizaFase = m == 2;
    } else {
        if (e) {
            canal1.SetEntrada(e, inicio, adelante);
            ActualizaPose1();
        }
        // Without a length or an entry there is nothing to fade, so any new animation takes over
        // at once and a running transition ends.
        modo &= ~uint32_t(MODO_TRANSICION);
    }
    return i == -1 ? 1 : 0;
}

int GEAnimacion3d::SetTransicionPorNombre(const char* nombre, uint32_t longitud, int32_t m, float inicio,
                                          bool adelante) {
    int32_t i = modelo ? modelo->GetAnimaciones()->Find(nombre) : -1;
    // Unlike SetAnimacionPorNombre, this does not replace a negative index with 0; with -1 no
    // transition starts and the result is 1.
    return SetTransicion(i, longitud, m, inicio, adelante);
}

int GEAnimacion3d::SetMezclaFrames(int32_t i, int32_t j, float peso, float inicio1, float inicio2, bool adelante) {
    if (i == -1 || j == -1) {
        modo = 0;
        return 1;
    }
    // Plain assignment also cancels a running transition, as both modes use channel 2.
    modo = MODO_MEZCLA;
    GETablaAnimaciones* t = modelo ? modelo->GetAnimaciones() : nullptr;
    if (t && i >= 0) canal1.SetEntrada(t->GetEntrada(uint32_t(i)), inicio1, adelante);
    if (t && j >= 0) canal2.SetEntrada(t->GetEntrada(uint32_t(j)), inicio2, adelante);
    ActualizaPose1();
    ActualizaPose2();
    // Refresca copies pesoMezcla back into the draw parameters, so changing only params.peso would
    // not last during a blend.
    pesoMezcla = peso;
    params.peso = peso;
    return 0;
}

int GEAnimacion3d::SetMezcla(int32_t i, int32_t j, float peso, float inicio, bool adelante) {
    return SetMezclaFrames(i, j, peso, inicio, inicio, adelante);
}

// Brings the channels inside their ranges and passes them to the draw parameters. The full update
// is needed only when an end rule switched the entry; otherwise copying the frame is enough.
void GEAnimacion3d::Refresca() {
    canal1.Resuelve();
    if (canal1.IsCambiada())
        ActualizaPose1();
    else
        params.frame1 = canal1.frame;
    if (modo & (MODO_TRANSICION | MODO_MEZCLA)) {
        canal2.Resuelve();
        if (canal2.IsCambiada())
            ActualizaPose2();
        else
            params.frame2 = canal2.frame;
        if (modo & MODO_MEZCLA) params.peso = pesoMezcla;
    }
}

void GEAnimacion3d::Avanza(float f) {
    canal1.frame = f;
    Refresca();
}

void GEAnimacion3d::AvanzaDelta(float d) {
    // The step follows the channel's direction: at frame 10 playing backward, a step of 2 leads to
    // 8.
    canal1.frame += canal1.IsAtras() ? -d : d;
    float d2 = 0.0f;
    if (modo & MODO_MEZCLA)
        d2 = d;
    else if ((modo & MODO_TRANSICION) && siguiendoViejo)
        d2 = d;
    // With d2 left at 0, a frozen old animation keeps its frame.
    if (modo & (MODO_TRANSICION | MODO_MEZCLA)) canal2.frame += canal2.IsAtras() ? -d2 : d2;
    Refresca();
}

void GEAnimacion3d::PasoMezcla() {
    if (!(modo & MODO_TRANSICION)) return;
    const uint32_t antes = transcurrido++;
    if (transcurrido < longitudTransicion) {
        // The weight uses the count before this tick. With a length of 4, the ticks give 0, 0.25
        // and 0.5, and the fourth ends the transition. The length is not zero here, since
        // SetTransicion starts none without one.
        params.peso = float(antes) / float(longitudTransicion);
        return;
    }
    modo &= ~uint32_t(MODO_TRANSICION);
    params.peso = 0.0f;
    canal2.entrada = nullptr;
    // With the second track set null, the parameters describe channel 1 alone and the weight no
    // longer matters.
    params.pistas2 = nullptr;
    params.frame2 = 0.0f;
}

// Maps a phase of 0 to 1 onto the first to last frame: with 41 frames, 0.5 is frame 20. Channel 2
// follows in a blend, or in a transition started in mode 2.
void GEAnimacion3d::SetFase(float t) {
    // Without an entry or frames the phase means frame 0.
    auto Frame = [t](const GECanalAnimacion3d& c) {
        return c.entrada && c.entrada->numFrames > 0 ? float(c.entrada->numFrames - 1) * t : 0.0f;
    };
    canal1.frame = Frame(canal1);
    if ((modo & MODO_MEZCLA) || ((modo & MODO_TRANSICION) && sincronizaFase)) canal2.frame = Frame(canal2);
    Refresca();
}

float GEAnimacion3d::GetFase() const {
    // One frame or none would make the divisor zero or wrap it around, so the phase is 0.
    if (!canal1.entrada || canal1.entrada->numFrames <= 1) return 0.0f;
    return canal1.frame / float(canal1.entrada->numFrames - 1);
}

// Saving and loading share one sequence of calls on local copies, whose order and widths are the
// stored format. Members are assigned only after the checks pass.
int GEAnimacion3d::SerializaMezcla(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    GETablaAnimaciones* t = modelo ? modelo->GetAnimaciones() : nullptr;
    uint32_t flags1 = canal1.flags & GECanalAnimacion3d::FLAG_ATRAS, m = modo;
    // The entry is stored as its table index, with -1 for none, since a pointer means nothing in a
    // later run.
    int32_t entrada2 = canal2.entrada && t ? int32_t(t->IndiceDe(canal2.entrada)) : -1;
    float frame2 = canal2.frame, peso = pesoMezcla, pesoDibujo = params.peso;
    uint32_t flags2 = canal2.flags & GECanalAnimacion3d::FLAG_ATRAS, longitud = longitudTransicion,
             pasados = transcurrido;
    uint8_t viejo = siguiendoViejo, fase = sincronizaFase;
    s->SerializaUint32(grabar, flags1);
    s->SerializaUint32(grabar, m);
    s->SerializaInt32(grabar, entrada2);
    s->SerializaFloat(grabar, frame2);
    s->SerializaUint32(grabar, flags2);
    s->SerializaFloat(grabar, peso);
    s->SerializaFloat(grabar, pesoDibujo);
    s->SerializaUint32(grabar, longitud);
    s->SerializaUint32(grabar, pasados);
    s->SerializaUint8(grabar, viejo);
    s->SerializaUint8(grabar, fase);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    const uint32_t n = t ? t->GetNumero() : 0;
    auto Finito = [](float f) { return std::isfinite(f) && std::fabs(f) < 1e9f; };
    // Whatever the second channel is, it is one of the model's animations; a transition cannot
    // have gone past its length, and a blend's weights are fractions.
    const bool dosCanales = (m & (MODO_TRANSICION | MODO_MEZCLA)) != 0;
    // The flags are combined so that one test finds a bit above the direction flag in either. The
    // weight tests are written as negated ranges so that NaN fails them too.
    if ((flags1 | flags2) > GECanalAnimacion3d::FLAG_ATRAS || m > (MODO_TRANSICION | MODO_MEZCLA) || entrada2 < -1 ||
        (entrada2 >= 0 && uint32_t(entrada2) >= n) || (dosCanales && entrada2 < 0) || !Finito(frame2) ||
        !(peso >= -1.0f && peso <= 2.0f) || !(pesoDibujo >= -1.0f && pesoDibujo <= 2.0f) ||
        ((m & MODO_TRANSICION) && pasados >= longitud) || viejo > 1 || fase > 1) {
        s->MarcaError("a model's blend out of range");
        return 1;
    }
    // Only the direction bit is replaced; the channel's other flags stay.
    canal1.flags = (canal1.flags & ~uint32_t(GECanalAnimacion3d::FLAG_ATRAS)) | flags1;
    modo = m;
    canal2.entrada = entrada2 >= 0 ? t->GetEntrada(uint32_t(entrada2)) : nullptr;
    canal2.frame = frame2;
    canal2.flags = flags2;
    pesoMezcla = peso;
    longitudTransicion = longitud;
    transcurrido = pasados;
    siguiendoViejo = viejo;
    sincronizaFase = fase;
    if (dosCanales) {
        // The tracks, length and loop bit are not stored but rebuilt from the restored entry and
        // frame.
        ActualizaPose2();
    } else {
        params.pistas2 = nullptr;
        params.frame2 = 0.0f;
    }
    // The draw weight is restored separately because a transition recalculates it only at its next
    // PasoMezcla.
    params.peso = pesoDibujo;
    return 0;
}

bool GEAnimacion3d::CalculaPoseFrame(uint32_t i, float frame, uint32_t bucles, const uint32_t mascara[2],
                                     GEBufferNodos& nodos, GEControlJuntas* control, uint32_t n) {
    if (!enlazado || !modelo || !malla) return false;
    // Local parameters keep the playing state untouched, and their second track set stays null, so
    // only animation i shapes the pose.
    GEParametrosDibujo3D p;
    p.pistas1 = modelo->GetPistas(i);
    p.frame1 = frame;
    const EntradaAnimacion* e = modelo->GetAnimaciones()->GetEntrada(i);
    // A nonzero n replaces the animation's own length, which looping tracks use to wrap between
    // their last and first keys.
    p.numFrames1 = n > 0 ? float(n) : NumFrames(e);
    p.bucles = bucles;
    p.mascara[0] = mascara[0];
    p.mascara[1] = mascara[1];
    p.filaObjeto = -1;
    malla->CalculaPose(&p, nodos, control, -1, nullptr);
    return true;
}
