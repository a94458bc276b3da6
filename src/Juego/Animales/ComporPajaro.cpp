// The bird's behaviour.
#include "Juego/Animales/ComporPajaro.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/RutasMision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/UtilesMotor.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Runs a bird as a state machine stepped once per Update: Empieza loads the routes, Vuela flies,
// the landing state waits for its animation to run out, and Posado perches and then returns to
// flight. Movement is worked out on posicion and destino, and ColocaEntidad carries the result to
// the entity with its floor polygon and shadow. Percibe runs first in flight and can also end a
// perch; it may reverse the route or ask for the second one through cambiarRuta. EligeAnimacion
// runs after the state step and reads the flags and distance class that step left.
ID_ANIMACION(POSARSE);

constexpr uint32_t kGiroCabeza = AnguloDeGrados(8);

// Shots, heavy weapons, fire, alarms, explosions and the dog's bark.
bool AsustaClase(int32_t clase) {
    return clase == 1 || clase == 2 || clase == 3 || clase == 5 || clase == 8 || clase == 13;
}

// Squared distance, with no root taken: Percibe only compares these values with one another and
// with distanciaAmenaza, which is therefore squared as well.
float Distancia2(const float a[3], const PuntoPajaro& b) {
    const float dx = a[0] - b.x, dy = a[1] - b.y, dz = a[2] - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Copies all but the polygon, so the receiver keeps the one it had. For posicion this matters,
// because ColocaEntidad refuses to place a point whose polygon is null.
void CopiaDestino(PuntoPajaro& a, const PuntoPajaro& b) {
    a.x = b.x, a.y = b.y, a.z = b.z;
    a.ticksPosado = b.ticksPosado;
    a.evento = b.evento;
}

// The limit of 5 leaves room for four letters and a terminator, and t[4] is cleared again so that
// a longer text still gives a four-letter code.
int32_t CodigoTag(const NodoMsb* p, const char* tag) {
    char t[8] = {};
    if (p) p->GetCadenaTag(tag, t, 5, "");
    t[4] = 0;
    return IdCuatroLetras(t);
}

} // namespace

ComporPajaro::~ComporPajaro() { LiberaRutas(); }

// numPuntos is zeroed together with the vector because the flight code tests numPuntos, not the
// vector's size, before it indexes puntos.
void ComporPajaro::LiberaRutas() {
    for (RutaPajaro& r : rutas) {
        r.puntos.clear();
        r.puntos.shrink_to_fit();
        r.numPuntos = 0;
    }
}

void ComporPajaro::Libera() {
    if (!activo) return;
    LiberaRutas();
    Compor::Libera();
}

// Repeats the member initialisers of the class, so a default changed in one place must be changed
// in the other. Init and Serializa both start from it; eventoDestruccion is left out here and
// cleared by Init itself.
void ComporPajaro::Limpia() {
    LiberaRutas();
    estado = estadoAnterior = ticksPosado = numRutas = rutaActual = ticksAnimacion = numSondeos = 0;
    velocidad = velocidadHuyendo = 1.0f;
    std::memset(nombreRuta, 0, sizeof nombreRuta);
    std::memset(nombreRuta2, 0, sizeof nombreRuta2);
    distanciaAmenaza = ultimaDistancia = 0;
    cambiarRuta = enOtraRuta = saltando = asustado = asustadoAntes = 0;
    claseDistancia = 2;
    esperaSusto = cuentaGiro = 0;
    proximoGiro = kPrimerGiro;
    despegando = 1;
    for (RutaPajaro& r : rutas) r = RutaPajaro{};
    tipoPajaro = LORO_VERDE;
    volumenNormal = 0.75f, volumenAsustado = 0.98f;
    sonidoNormal = sonidoAsustado = sonidoMuriendo = cuentaSonido = cuentaSonido2 = 0;
    posicion = posicionAnterior = destino = destinoCopia = PuntoPajaro{};
    for (int k = 0; k < 3; k++) direccion[k] = direccionAnterior[k] = 0, velocidadVector[k] = 0.5f;
    rumbo = rumboAnterior = rumboDestino = 0;
    amenaza = amenazaAnterior = nullptr;
}

// A base class error is returned at once. The bird's own complaints only set resultado to 1 and
// reading goes on, so the remaining fields are filled in even when the kind is unknown.
int ComporPajaro::Init(NodoMsb* parametros) {
    Libera();
    Limpia();
    eventoDestruccion = 0;
    const int r = Compor::Init(parametros);
    if (r) return r;
    int resultado = 0;
    const NodoMsb* p = parametros;
    if (p) {
        p->GetCadenaTag("RUTA", nombreRuta, int32_t(sizeof nombreRuta), "");
        p->GetCadenaTag("RUTA2", nombreRuta2, int32_t(sizeof nombreRuta2), "");
    }
    nombreRuta[sizeof nombreRuta - 1] = nombreRuta2[sizeof nombreRuta2 - 1] = 0;
    // Equal names count as an error, and that includes two empty ones.
    if (!std::strcmp(nombreRuta, nombreRuta2)) resultado = 1;
    velocidad = p ? p->GetFloatTag("VELOCIDAD_PAJARO", 4.0f) : 4.0f;
    velocidadHuyendo = p ? p->GetFloatTag("VELOCIDAD_PAJARO_HUYENDO", 12.0f) : 12.0f;
    // One bad speed replaces both: 0.1 with 12 gives 5 and 10, not 5 and 12.
    if (velocidad < 0.2f || velocidadHuyendo < 0.2f) velocidad = 5.0f, velocidadHuyendo = 10.0f;
    // Keeps the fleeing speed at least as high as the normal one: 15 given against the default 12
    // ends as 12 normal and 15 fleeing.
    if (velocidad > velocidadHuyendo) std::swap(velocidad, velocidadHuyendo);
    char tipo[32] = {};
    if (p) p->GetCadenaTag("TIPO_PAJARO", tipo, int32_t(sizeof tipo), "");
    tipo[sizeof tipo - 1] = 0;
    // The order must match the enum of kinds, because the index found is stored directly as
    // tipoPajaro. An unknown name leaves the LORO_VERDE set by Limpia.
    static const char* const kTipos[] = {"LORO_VERDE", "LORO_PLATANO", "BUITRE", "GORRION"};
    int32_t t = -1;
    for (int32_t i = 0; i < 4; i++)
        if (!std::strcmp(tipo, kTipos[i])) t = i;
    if (t < 0)
        resultado = 1;
    else
        tipoPajaro = t;
    volumenNormal = p ? p->GetFloatTag("VOLUMEN_SONIDO_NORMAL", 0.75f) : 0.75f;
    if (volumenNormal > 1.0f) volumenNormal = 0.75f;
    volumenAsustado = p ? p->GetFloatTag("VOLUMEN_SONIDO_ASUSUTADO", 0.98f) : 0.98f;
    if (volumenAsustado > 1.0f) volumenAsustado = 0.98f;
    // Read and preloaded; this behaviour plays none of them.
    sonidoNormal = CodigoTag(p, "FLI_NORMAL");
    sonidoAsustado = CodigoTag(p, "FLI_ASUSTADO");
    sonidoMuriendo = CodigoTag(p, "FLI_MURIENDO");
    for (int32_t c : {sonidoNormal, sonidoAsustado, sonidoMuriendo})
        if (c) PrecargaSonido(c);
    cuentaSonido = 3;
    cuentaSonido2 = 15;
    // Lets Sondeos use the first row of its table; with 0 the destination would never be checked
    // for obstacles.
    numSondeos = 1;
    eventoDestruccion = CodigoTag(p, "EVENTO_DESTRUCCION");
    return resultado;
}

int ComporPajaro::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    if (dueno) dueno->flagsSeleccion |= 0x2;
    return r;
}

void ComporPajaro::QuitaBicho() { Compor::QuitaBicho(); }

// Registers the entity for the event that Mensaje compares against. It needs the entity and the
// mission to exist, which is why Init only reads the code.
void ComporPajaro::PostInit() {
    if (eventoDestruccion && bicho && g_Mundo && g_Mundo->mision)
        g_Mundo->mision->AddReceptorEvento(eventoDestruccion, bicho);
}

// The event code must match as well as the message kind. The entity is handed to the world's
// deletion list instead of being deleted here, while its own behaviour is still running.
void ComporPajaro::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != kMensajeEvento || !eventoDestruccion || int32_t(parametro) != eventoDestruccion) return;
    if (bicho && g_Mundo) g_Mundo->AddBichoABorrar(bicho);
}

// The previous state stays readable until the next change, not just for one tick; Vuela and
// EligeAnimacion both rely on that after a perch.
void ComporPajaro::PonEstado(int32_t e) {
    estadoAnterior = estado;
    estado = e;
    Animal::AvisaEstado(bicho, e, estadoAnterior);
}

// ---- route ----

void ComporPajaro::CargaRuta(RutaPajaro& r, const Ruta& ruta) {
    r = RutaPajaro{};
    for (const RefPaso& ref : ruta.pasos) {
        const PasoRuta* paso = ref.paso;
        if (!paso) continue;
        const int32_t tipo = ref.GetTipo();
        if (tipo == PR_IR_A_PUNTO) {
            const PosMundo& p = static_cast<const PasoIrAPunto*>(paso)->pos;
            r.puntos.push_back({p.x, p.y, p.z, p.poligono, 0, 0});
        } else if (tipo == PR_ESPERAR && !r.puntos.empty()) {
            r.puntos.back().ticksPosado = static_cast<const PasoEsperar*>(paso)->tiempo;
        } else if (tipo == PR_LANZAR_TRIGGER && !r.puntos.empty()) {
            r.puntos.back().evento = static_cast<const PasoLanzarTrigger*>(paso)->codigo;
        }
    }
    r.numPuntos = int32_t(r.puntos.size());
}

// Steps the index in the current direction and wraps at both ends. With 4 points, going forwards
// from 3 gives actual 0 and siguiente 1; going backwards from 0 gives actual 3 and siguiente 2.
void ComporPajaro::AvanzaIndice(RutaPajaro& r) {
    const int32_t n = r.numPuntos;
    if (n <= 0) return;
    r.anterior = r.actual;
    if (r.adelante) {
        r.actual = r.actual + 1 >= n ? 0 : r.actual + 1;
        r.siguiente = r.actual + 1 >= n ? 0 : r.actual + 1;
    } else {
        r.actual = r.actual - 1 < 0 ? n - 1 : r.actual - 1;
        r.siguiente = r.actual - 1 < 0 ? n - 1 : r.actual - 1;
    }
}

// An empty route leaves destino as it was, so the index below is used only when there is at least
// one point.
void ComporPajaro::SiguientePunto() {
    RutaPajaro& r = Actual();
    if (r.numPuntos <= 0) return;
    AvanzaIndice(r);
    CopiaDestino(destino, r.puntos[size_t(r.actual)]);
}

void ComporPajaro::RumboADestino() {
    rumboDestino = AnguloEntrePuntos(destino.x, destino.y, posicion.x, posicion.y);
    rumboAnterior = rumbo;
    // While landing, the bird keeps the heading it flew in with and only rumboDestino changes.
    // Vuela sets the landing state before calling this, and Posado later turns the bird towards
    // rumboDestino little by little.
    if (estado != EPJ_POSANDOSE) rumbo = rumboDestino;
}

// Stretches the step so that a whole number of them ends exactly on destino. For a distance of 10
// and v of 4, floor(2.5) gives 2 steps of 5 each; the step is thus never shorter than v and always
// under twice v. A distance below v is covered in a single step, which also avoids dividing by
// zero when the bird is already there.
void ComporPajaro::VelocidadHacia(float v) {
    const float d[3] = {destino.x - posicion.x, destino.y - posicion.y, destino.z - posicion.z};
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (v > 0 && largo >= v) {
        const float n = std::floor(largo / v);
        for (int k = 0; k < 3; k++) velocidadVector[k] = d[k] / largo * (largo / n);
    } else {
        for (int k = 0; k < 3; k++) velocidadVector[k] = d[k];
    }
}

// Returns true when the search can stop: there is no sector to test in, destino is in plain sight,
// or the probe point is in sight and has replaced destino. False means that both lines are blocked
// and destino is untouched.
bool ComporPajaro::Sondea(const SondeoPajaro& f) {
    PoligonoSuelo* pol = bicho ? bicho->poligono : nullptr;
    const Sector* s = pol ? pol->GetSector() : nullptr;
    if (!s) return true;
    const float desde[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    const float hasta[3] = {destino.x, destino.y, destino.z};
    if (s->TestLineaVision(desde, hasta, pol)) return true;
    float base[3] = {destino.x, destino.y, destino.z};
    if (f.altura != 0) base[2] = f.altura * std::sqrt(destino.x * destino.x + destino.y * destino.y);
    const float sondeo[3] = {base[0] * f.coseno - base[1] * f.seno, base[0] * f.seno + base[1] * f.coseno, base[2]};
    if (!s->TestLineaVision(desde, sondeo, pol)) return false;
    destino.x = sondeo[0], destino.y = sondeo[1], destino.z = sondeo[2];
    return true;
}

void ComporPajaro::Sondeos() {
    // The clamp to 0..1 follows the table, which has one row; a new row needs this limit and the
    // range check in Serializa raised too.
    const int32_t n = numSondeos < 0 ? 0 : numSondeos > 1 ? 1 : numSondeos;
    for (int32_t i = 0; i < n; i++)
        if (Sondea(SondeosPajaro[i])) return;
}

// The shadow goes on the floor plane under the bird, or at the bird's own height when it has no
// polygon.
void ComporPajaro::ColocaSombra() {
    const float z = bicho->poligono ? GetAlturaPlano(bicho->poligono, bicho->pos[0], bicho->pos[1]) : bicho->pos[2];
    bicho->SetPosModeloAux(bicho->pos[0], bicho->pos[1], z);
}

// Takes the point by reference because the polygon found is stored back into it, and posicion then
// carries it into the next tick. A point without a polygon is not placed at all.
void ComporPajaro::ColocaEntidad(PuntoPajaro& p) {
    if (!p.poligono || !bicho) return;
    const PoligonoSuelo* base = bicho->poligono ? bicho->poligono : p.poligono;
    if (const Sector* s = base->GetSector()) {
        // The search by height comes first; the second lookup is tried only when that finds
        // nothing.
        PoligonoSuelo* nuevo = s->FindPoligonoZ(p.x, p.y, p.z);
        if (!nuevo) nuevo = s->FindPoligonoEncima(p.x, p.y, p.z);
        // Off every floor the bird keeps the polygon it had, so its sight tests and shadow stay.
        if (nuevo) p.poligono = nuevo;
    }
    bicho->pos[0] = p.x, bicho->pos[1] = p.y, bicho->pos[2] = p.z;
    bicho->angulo = rumbo;
    bicho->flagsEstado |= 0x4000;
    bicho->poligono = p.poligono;
    ColocaSombra();
}

// ---- perception ----

void ComporPajaro::VelocidadHuida() {
    SiguientePunto();
    Sondeos();
    RumboADestino();
}

// Looks for a frightening noise and decides how the route reacts; true means one was heard this
// tick. If several qualify, the last in the list becomes the threat. Noises made by the bird
// itself or without a source are ignored.
bool ComporPajaro::Percibe() {
    amenaza = nullptr;
    if (bicho && bicho->oido)
        for (const Ruido* r : bicho->oido->GetOidos())
            if (r && r->fuente && r->fuente != bicho && AsustaClase(r->clase)) amenaza = r->fuente;
    if (!amenaza) return false;
    asustado = 1;
    const float c = Distancia2(amenaza->pos, destino);
    const float alPajaro = Distancia2(amenaza->pos, posicion);
    const bool enRuta = cambiarRuta || enOtraRuta;
    const float factor = enRuta ? 1.5f : 1.0f;
    RutaPajaro& r = Actual();
    // The threat is at least as near to the destination as to the bird, so flying on would lead
    // towards it. After the flip, the next point is the one just left: heading forwards for 3, the
    // bird goes back to 2. esperaSusto stops repeated noises from flipping it to and fro for 100
    // ticks.
    if (alPajaro >= c) {
        if (!enRuta && esperaSusto <= 0) {
            r.adelante ^= 1;
            VelocidadHuida();
            VelocidadHacia(velocidadHuyendo);
            esperaSusto = kEsperaSusto;
        }
    } else if (c <= distanciaAmenaza && !enRuta) {
        // n is the number of forward steps to point 0. With 10 points, at 8 it is 2, below 5, so
        // forwards is shorter; at 3 it is 7, so backwards is. The test on numPuntos guards the
        // modulo against an empty route.
        const int32_t n = r.numPuntos > 0 ? (r.numPuntos - r.actual) % r.numPuntos : 0;
        const uint8_t haciaDelante = n < r.numPuntos / 2 ? 1 : 0;
        if (r.adelante != haciaDelante) {
            r.adelante ^= 1;
            VelocidadHuida();
            VelocidadHacia(factor * velocidadHuyendo);
        }
        // Only a request: Vuela makes the change once point 0 has been reached, and only when a
        // second route was loaded.
        if (numRutas == 2) cambiarRuta = 1;
    }
    // Kept for the next noise, which is compared with it to see whether the threat has come no
    // farther from the destination.
    distanciaAmenaza = c;
    amenazaAnterior = amenaza;
    return true;
}

// ---- states ----

void ComporPajaro::Vuela() {
    const bool susto = Percibe();
    const float v = std::sqrt(velocidadVector[0] * velocidadVector[0] + velocidadVector[1] * velocidadVector[1] +
                              velocidadVector[2] * velocidadVector[2]);
    const float dx = destino.x - posicion.x, dy = destino.y - posicion.y, dz = destino.z - posicion.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Arrival is either being within one step or having started to move away. The second test is
    // skipped on a fright, since Percibe may just have chosen a farther destination and the
    // distance would rise without any arrival.
    if (d <= v || (!susto && d > ultimaDistancia)) {
        claseDistancia = 0;
        // The largest float lets the first distance to the new destination pass the moving-away
        // test.
        ultimaDistancia = FLT_MAX;
        CopiaDestino(posicion, destino);
        if (posicion.evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(posicion.evento);
        // asustado is cleared only on arrival, so a fright at any time on the way makes the bird
        // skip this perch. This must run before enOtraRuta is cleared below, so it does not perch
        // on the point where it joins the other route either.
        if (!cambiarRuta && !enOtraRuta && !asustado && posicion.ticksPosado) PonEstado(EPJ_POSANDOSE);
        RutaPajaro& r = Actual();
        if (r.actual == 0 && enOtraRuta) enOtraRuta = 0;
        // The change waits for point 0, so the route being left has its index at 0 if the bird
        // ever returns to it. enOtraRuta then covers the flight across and is cleared on reaching
        // point 0 of the new route.
        if (cambiarRuta && r.actual == 0 && numRutas == 2) {
            cambiarRuta = 0;
            enOtraRuta = 1;
            rutaActual ^= 1;
            RutaPajaro& otra = Actual();
            if (otra.numPuntos > 0) CopiaDestino(destino, otra.puntos[size_t(otra.actual)]);
        } else {
            SiguientePunto();
        }
        RumboADestino();
        Sondeos();
        VelocidadHacia((cambiarRuta || enOtraRuta ? 1.5f : 1.0f) * velocidad);
        asustado = 0;
    } else {
        ultimaDistancia = d;
        // Class 1 starts within 20 steps of the destination: with a step of 0.5, that is 10 units.
        // EligeAnimacion uses it to begin the landing animation.
        claseDistancia = d > 20.0f * v ? 2 : 1;
    }
    // Posado may have left the bird turned only part of the way, so flight after a perch takes the
    // full heading.
    if (estadoAnterior == EPJ_POSADO) rumbo = rumboDestino;
    for (int k = 0; k < 3; k++) direccionAnterior[k] = direccion[k];
    {
        const float ex = destino.x - posicion.x, ey = destino.y - posicion.y, ez = destino.z - posicion.z;
        const float l = std::sqrt(ex * ex + ey * ey + ez * ez);
        if (l > 0) direccion[0] = ex / l, direccion[1] = ey / l, direccion[2] = ez / l;
    }
    ColocaEntidad(posicion);
    posicionAnterior = posicion;
    asustadoAntes = asustado;
    // Advanced after placing, so posicion already holds the next tick's place while
    // posicionAnterior holds the one shown.
    posicion.x += velocidadVector[0], posicion.y += velocidadVector[1], posicion.z += velocidadVector[2];
}

void ComporPajaro::Posado() {
    // Brings the sparrow down from its last hop. It must come before the fright test, whose early
    // return would otherwise leave the extra unit of height in posicion.
    if (saltando) {
        posicion.z -= 1.0f;
        ColocaEntidad(posicion);
        saltando = 0;
    }
    // Percibe may already have set a new destination; if not, the bird leaves for the one chosen
    // when it landed.
    if (Percibe()) {
        ticksPosado = 0;
        proximoGiro = kPrimerGiro;
        PonEstado(EPJ_VOLANDO);
        return;
    }
    if (ticksPosado < posicion.ticksPosado) {
        ticksPosado++;
        // Turns come at ticks 5, 75, 110, 145 and so on: the one at 5 already moves proximoGiro
        // from 40 to 75. They stop once the bird is within 8 degrees of rumboDestino.
        if (posicion.ticksPosado > 5 && DiferenciaAngulo(rumboDestino, rumbo) > kGiroCabeza &&
            (ticksPosado == 5 || ticksPosado == proximoGiro)) {
            proximoGiro += kPasoGiro;
            // The unsigned difference read as signed gives the shorter way round.
            if (int32_t(rumboDestino - rumbo) > 0)
                cuentaGiro++;
            else
                cuentaGiro--;
            // Every fourth turn the same way goes back instead. From a count of 0 with the target
            // far to the positive side, the turns are +8, +8, +8, -8, so four of them gain 16
            // degrees. The count is not reset on take-off and carries over to the next perch.
            if (cuentaGiro > 3) {
                cuentaGiro = 0;
                rumbo -= kGiroCabeza;
            } else if (cuentaGiro < -3) {
                cuentaGiro = 0;
                rumbo += kGiroCabeza;
            } else {
                rumbo += cuentaGiro > 0 ? kGiroCabeza : uint32_t(0) - kGiroCabeza;
            }
            if (tipoPajaro == GORRION) {
                posicion.z += 1.0f;
                ColocaEntidad(posicion);
                saltando = 1;
            } else if (bicho) {
                bicho->angulo = rumbo;
                bicho->flagsEstado |= 0x4000;
                ColocaSombra();
            }
        }
    }
    // Tested after the increment, so a perch of 3 ticks ends on the third call.
    if (ticksPosado >= posicion.ticksPosado) {
        ticksPosado = 0;
        proximoGiro = kPrimerGiro;
        PonEstado(EPJ_VOLANDO);
    }
}

void ComporPajaro::Empieza() {
    Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    const Ruta* r1 = m && nombreRuta[0] ? m->rutas.FindRuta(nombreRuta) : nullptr;
    const Ruta* r2 = m && nombreRuta2[0] ? m->rutas.FindRuta(nombreRuta2) : nullptr;
    numRutas = 0;
    bicho->SetAnimQuieto(1);
    // Without its first route the bird stays in EPJ_INICIO, and the search is repeated on the next
    // Update.
    if (!r1) return;
    CargaRuta(rutas[0], *r1);
    numRutas = 1;
    if (rutas[0].numPuntos > 0) {
        CopiaDestino(posicion, rutas[0].puntos[size_t(rutas[0].actual)]);
        // CopiaDestino brings no polygon, so the entity's own is used; without it ColocaEntidad
        // would do nothing.
        posicion.poligono = bicho->poligono;
    } else {
        posicion = {bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono, 0, 0};
    }
    // With destino equal to posicion, the first Vuela counts as an arrival. That fires the first
    // point's event, allows a perch there and sets the course for the second point.
    posicionAnterior = destino = destinoCopia = posicion;
    RumboADestino();
    ColocaEntidad(posicion);
    PonEstado(EPJ_VOLANDO);
    if (r2) {
        CargaRuta(rutas[1], *r2);
        numRutas++;
    }
}

void ComporPajaro::EligeAnimacion(int32_t e, int32_t anterior) {
    if (!bicho) return;
    // despegando makes this happen once per take-off: the previous state stays EPJ_POSADO for the
    // whole flight, but the flag is raised again only by perching.
    if (e == EPJ_VOLANDO && anterior == EPJ_POSADO && despegando) {
        despegando = 0;
        bicho->ResetAnimacion();
        bicho->SetAnimAvance(22);
    }
    if (e == EPJ_POSADO) despegando = 1;
    // Only a flying bird asks for flight; a perched or landing one keeps its pose.
    if (e != EPJ_VOLANDO) return;
    if (cambiarRuta || enOtraRuta || asustado || asustadoAntes) {
        bicho->ResetAnimacion();
        bicho->SetAnimAvance(22);
    } else if (destino.ticksPosado) {
        // ticksAnimacion takes the animation's length, which keeps it from being restarted each
        // tick and later tells the landing state when to end.
        if (claseDistancia == 1 && ticksAnimacion == 0) {
            ticksAnimacion = bicho->GetFramesAnimacion(POSARSE);
            bicho->SetAnimacion(POSARSE, -1.0f, 1.0f);
        }
    } else if (claseDistancia == 2 && destino.z < posicion.z && tipoPajaro != GORRION) {
        bicho->SetAnimAvance(1);
    } else {
        bicho->SetAnimAvance(22);
    }
}

void ComporPajaro::Update() {
    if (!bicho) return;
    // Both counters go down before the state step, so the landing state sees 0 on the very tick
    // the animation runs out.
    if (ticksAnimacion > 0) ticksAnimacion--;
    if (esperaSusto > 0) esperaSusto--;
    switch (estado) {
        case EPJ_INICIO: Empieza(); break;
        case EPJ_VOLANDO: Vuela(); break;
        case EPJ_POSANDOSE:
            if (ticksAnimacion == 0) PonEstado(EPJ_POSADO);
            break;
        case EPJ_POSADO: Posado(); break;
        default: break;
    }
    EligeAnimacion(estado, estadoAnterior);
}

// ---- save and load ----

namespace {

// Goes through a temporary PosMundo, and on loading the point is changed only if the read
// succeeded.
void PasaPunto(PasadaCampos& c, PuntoPajaro& p) {
    PosMundo m{p.x, p.y, p.z, p.poligono};
    c.Pos(m);
    if (!c.g && c.ok) p.x = m.x, p.y = m.y, p.z = m.z, p.poligono = m.poligono;
    c.I32(p.ticksPosado);
    c.I32(p.evento);
}

// A saved point: 12 bytes of place, the polygon reference (8) and two words.
constexpr int64_t kBytesPunto = 12 + 8 + 8;

} // namespace

// Saving and loading make the same calls in the same order, so that order is the format: a field
// moved or added here makes existing saves unreadable.
int ComporPajaro::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            Limpia();
            bicho = nullptr;
        }))
        return resultado;
    PasadaCampos c{grabar, s, {'P', 'A', 'J', 'A'}};
    c.estricto = true;
    c.I32(estado);
    c.I32(estadoAnterior);
    c.I32s(1);
    c.F32(velocidad);
    c.F32(velocidadHuyendo);
    c.I32(ticksPosado);
    c.Texto(nombreRuta);
    c.Texto(nombreRuta2);
    c.F32(distanciaAmenaza);
    c.I32s(1);
    c.I32(numRutas);
    c.U8(cambiarRuta);
    c.U8(enOtraRuta);
    c.U8s(2);
    c.I32(rutaActual);
    c.I32(ticksAnimacion);
    c.I32(numSondeos);
    c.I32(claseDistancia);
    c.F32(ultimaDistancia);
    c.I32s(1);
    c.U8(saltando);
    c.U8s(3);
    c.I32(esperaSusto);
    c.I32(proximoGiro);
    c.I32(cuentaGiro);
    c.U8(despegando);
    auto fueraDe = [](int32_t v, int32_t a, int32_t b) { return v < a || v > b; };
    // The states are not contiguous, so they are listed; a new one must be added here or saves
    // holding it will be refused.
    auto estadoValido = [](int32_t e) { return e == 0 || e == 1 || e == 2 || e == 6; };
    if (!grabar && c.Sigue() &&
        (!estadoValido(estado) || !estadoValido(estadoAnterior) || fueraDe(numRutas, 0, 2) ||
         fueraDe(rutaActual, 0, 1) || fueraDe(numSondeos, 0, 1) || fueraDe(claseDistancia, 0, 2)))
        c.Falla("bird: a state or count out of range");
    c.I32(tipoPajaro);
    c.F32(volumenNormal);
    c.F32(volumenAsustado);
    c.I32(sonidoNormal);
    c.I32(sonidoAsustado);
    c.I32(sonidoMuriendo);
    c.I32(cuentaSonido);
    c.I32(cuentaSonido2);
    c.U8(asustado);
    c.U8(asustadoAntes);
    if (!grabar && c.Sigue() && fueraDe(tipoPajaro, LORO_VERDE, GORRION)) c.Falla("bird: unknown kind");
    for (PuntoPajaro* p : {&posicion, &posicionAnterior, &destino, &destinoCopia}) PasaPunto(c, *p);
    for (float* v : {direccionAnterior, direccion, velocidadVector})
        for (int k = 0; k < 3; k++) c.F32(v[k]);
    c.U32(rumbo);
    c.U32(rumboAnterior);
    c.U32(rumboDestino);
    c.I32s(1);
    c.Ref(amenaza);
    c.Ref(amenazaAnterior);
    for (RutaPajaro& r : rutas) {
        c.I32(r.numPuntos);
        c.I32(r.actual);
        c.I32(r.anterior);
        c.I32(r.siguiente);
        c.U8(r.adelante);
        uint32_t presente = grabar && !r.puntos.empty() ? 1 : 0;
        c.U32(presente);
        if (!grabar && c.Sigue()) {
            const int32_t n = r.numPuntos;
            // SiguientePunto and Vuela index puntos with these values, so they must lie within the
            // route, and all be 0 when it has no points.
            const bool indices = n == 0 ? r.actual == 0 && r.anterior == 0 && r.siguiente == 0
                                        : !fueraDe(r.actual, 0, n - 1) && !fueraDe(r.anterior, 0, n - 1) &&
                                              !fueraDe(r.siguiente, 0, n - 1);
            if (presente > 1 || r.adelante > 1 || fueraDe(n, 0, kMaxPuntos) || (presente != 0) != (n > 0) || !indices)
                c.Falla("bird: route record out of range");
            else if (int64_t(n) * kBytesPunto > s->GetRestante())
                c.Falla("bird: more route points than bytes left");
            else
                r.puntos.assign(size_t(n), PuntoPajaro{});
        }
        if (c.Sigue() && presente)
            for (PuntoPajaro& p : r.puntos) PasaPunto(c, p);
    }
    // After a failure the routes and the base are released, so no half-loaded bird keeps flying.
    if (!c.Sigue()) {
        LiberaRutas();
        Compor::Libera();
        return 1;
    }
    return 0;
}
