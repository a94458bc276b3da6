// The guard dog's behaviour.
#include "Juego/Animales/ComporDoberman.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"

#include <new>

namespace {

// Drives a guard dog that chases and bites enemies, barks, checks noises and eats food, which may
// be drugged. Each Update refreshes the parts, then Percibe keeps the most urgent thing noticed
// and Reacciona may start a new state from it; if it does not, PasoEstado carries on with the
// current one. A step that starts a state usually calls SalDeEstado, which cleans up after the old
// one, then PonEstado, and only then sets indicators, flags, counters and orders. Mensaje can
// impose knockdown, death or stepping aside between ticks.
constexpr int32_t kClaveLadrido = int32_t(uint32_t('P') << 24 | uint32_t('E') << 16 | uint32_t('R') << 8 | '2');
// Binary angles, where a full turn is 2^32: a third of it is 0x55555555, and three eighths is
// 0x60000000, or 135 degrees.
constexpr uint32_t k120Grados = 0x55555555u;
constexpr uint32_t k135Grados = 0x60000000u;
// Indicators above the dog's head.
constexpr int32_t kIndicadorRuido = 21, kIndicadorBusca = 22, kIndicadorLadra = 23, kIndicadorNarcotizado = 24,
                  kIndicadorDuerme = 25;

ID_ANIMACION(COMER);
ID_ANIMACION(COMER_A_QUIETO);
ID_ANIMACION(QUIETO_A_COMER);
ID_ANIMACION(LADRANDO_ENEMIGO);
ID_ANIMACION(ATACAR_CENTRADO);

float Distancia2(const Bicho* b, const PosMundo& p) {
    const float dx = p.x - b->pos[0], dy = p.y - b->pos[1], dz = p.z - b->pos[2];
    return dx * dx + dy * dy + dz * dz;
}

PosMundo PosDe(const float p[3], PoligonoSuelo* pol) {
    PosMundo r;
    r.x = p[0], r.y = p[1], r.z = p[2];
    r.poligono = pol;
    return r;
}

// The food's two data words: bites left (0 used up) and rot ticks left (0 rotten; -1 never rots).
int32_t PalabraComida(const Bicho* c, int i) { return c && c->datosTipo ? c->datosTipo->palabras[i] : 0; }
// Food that is neither used up nor rotten may be eaten: food that never rots draws the dog too.
bool Comestible(const Bicho* c) { return PalabraComida(c, 0) != 0 && PalabraComida(c, 1) != 0; }

} // namespace

// Indexed by estado. A thing noticed counts only if its class is below the value: 7 lets classes 0
// to 6 through, 3 only 0 to 2, and 0 nothing at all.
const int32_t ComporDoberman::UmbralPercepcion[NUM_ESTADOS_DOBERMAN] = {7, 7, 1, 3, 3, 0, 4, 4, 6, 7,
                                                                        0, 0, 6, 6, 7, 7, 0, 2, 0};

ComporDoberman::ComporDoberman() = default;

ComporDoberman::~ComporDoberman() {
    LiberaPartes();
    aleatorio.Free();
}

// All three parts are released before any is destroyed, because muerte holds a pointer to the
// movement manager.
void ComporDoberman::LiberaPartes() {
    if (reproductor) reproductor->Release();
    if (gestorMovimiento) gestorMovimiento->Release();
    if (muerte) muerte->Release();
    reproductor.reset();
    gestorMovimiento.reset();
    muerte.reset();
}

void ComporDoberman::Libera() {
    if (!activo) return;
    LiberaPartes();
    Compor::Libera();
}

// Frees the parts as well as resetting the fields, so it must run before Init or a load fills them
// in.
void ComporDoberman::Limpia() {
    LiberaPartes();
    percepcion = PercepcionPerro();
    estado = EDB_INICIO;
    flagsPerro = contador = ticksComiendo = ticksNarcotizado = pasoMirar = 0;
    velocidadAndar = velocidadCorrer = 0;
    enemigoVisto = comidaNarcotizada = mordido = durmiente = golpeado = 0;
    animActual = 0;
    plantillaImpacto = PlantillaOrden();
    posImpacto = posObjetivo = posGiro = posEnemigo = posComida = posRuido = PosMundo();
    distanciaMordisco2 = 0;
    aleatorio.Free();
    RefSegura::Reset(&enemigo);
    RefSegura::Reset(&comida);
    RefSegura::Reset(&objetoVisto);
}

int ComporDoberman::Init(NodoMsb* parametros) {
    Libera();
    Limpia();
    int r = Compor::Init(parametros);
    // Read after Limpia, which sets it to zero. It decides whether Descansa sends the dog to sleep
    // or back to patrol.
    durmiente = parametros && parametros->GetBoolTag("DURMIENTE", false) ? 1 : 0;
    if (!r) {
        // Without global parameters both times stay at the zero left by Limpia, and the dog
        // finishes eating at once.
        if (g_ParametrosGlobales) {
            ticksComiendo = g_ParametrosGlobales->GetParametroInt("NUM_TICKS_DOBERMAN_COMIENDO", 0);
            ticksNarcotizado = g_ParametrosGlobales->GetParametroInt("NUM_TICKS_DOBERMAN_NARCOTIZADO", 0);
        }
        gestorMovimiento.reset(new (std::nothrow) GestorMovimiento);
        r = gestorMovimiento ? gestorMovimiento->Init(parametros ? parametros->FindTag("GESTOR_MOVIMIENTO") : nullptr)
                             : 1;
        // Each part is created only if the one before it started well; a failed allocation counts
        // as error 1.
        if (!r) {
            muerte.reset(new (std::nothrow) Muerte);
            r = muerte ? muerte->Init(parametros ? parametros->FindTag("MUERTE") : nullptr, true) : 1;
        }
    }
    PrecargaSonido(kClaveLadrido);
    velocidadAndar = 4.0f;
    velocidadCorrer = 8.0f;
    estado = EDB_INICIO;
    const float d = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroFloat("DISTANCIAMUERDODOBERMAN", 0) : 0;
    // Kept squared so that EnemigoAlAlcance needs no square root: a reach of 30 is stored as 900.
    // A missing parameter gives 0, and with that no enemy is within reach.
    distanciaMordisco2 = d * d;
    if (r) return r;
    reproductor.reset(new (std::nothrow) ReproductorAnim);
    if (!reproductor || reproductor->Init()) return 1;
    return 0;
}

// Stops at the first part that refuses the owner, and the parts attached before it stay attached.
// A null owner ends after the base class call.
int ComporDoberman::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    if (gestorMovimiento) {
        if (gestorMovimiento->SetBicho(dueno)) return 1;
        if (gestorMovimiento->GetPatrulla()) gestorMovimiento->SetParamsPatrulla(0, 7);
    }
    if (muerte) {
        if (muerte->SetBicho(dueno)) return 1;
        // Lets muerte work with the movement manager. The link has to be made again after a load
        // and undone in QuitaBicho.
        muerte->SetGestorMovimiento(gestorMovimiento.get());
    }
    aleatorio.SetSemillaNombre(dueno->GetNombreToken());
    // Added to what the owner's sight already looks for. Percibe sorts what is seen by these same
    // bit numbers, among others.
    if (dueno->vista)
        dueno->vista->mascara |= uint64_t(1) << 1 | uint64_t(1) << 11 | uint64_t(1) << 14 | uint64_t(1) << 23;
    if (reproductor && reproductor->SetBicho(dueno)) return 1;
    dueno->flagsSeleccion |= 0x2;
    return 0;
}

void ComporDoberman::QuitaBicho() {
    if (gestorMovimiento) gestorMovimiento->ClearBicho();
    if (reproductor) reproductor->ClearBicho();
    if (muerte) {
        // The link to the manager is cut before muerte lets go of the owner.
        muerte->ClearGestorMovimiento();
        muerte->QuitaBicho();
    }
    Compor::QuitaBicho();
}

Bicho* ComporDoberman::GetEnemigo() const { return GetObjetivo<Bicho>(enemigo); }
Bicho* ComporDoberman::GetComida() const { return GetObjetivo<Bicho>(comida); }

// Reports the change along with the old state. SalDeEstado must come first where it is needed,
// since it reads estado to know what is being left.
void ComporDoberman::PonEstado(int32_t e) {
    const int32_t anterior = estado;
    estado = e;
    Animal::AvisaEstado(bicho, e, anterior);
}

// ---- messages ----

void ComporDoberman::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    switch (evento) {
        case kMensajeImpacto: {
            if (!muerte) return;
            if (const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro)) {
                // muerte takes in the hit first, because the two tests below read what it made of
                // it.
                muerte->RecibeImpacto(RegistroDeImpacto(*m));
                golpeado = 1;
                if (m->plantilla) plantillaImpacto = *m->plantilla;
                posImpacto = PosDe(m->pos, m->poligono);
                // Where the dog will run once it gets up from a knockdown.
                posObjetivo = posImpacto;
            }
            if (muerte->ConsumeEstado() == Muerte::kGolpeado) {
                SalDeEstado(EDB_DERRIBADO);
                PonEstado(EDB_DERRIBADO);
            }
            // Tested after the knockdown, so a hit that does both ends in EDB_MUERTO.
            if (muerte->GetEstadoVida() == Muerte::MURIENDO) {
                SalDeEstado(EDB_MUERTO);
                PonEstado(EDB_MUERTO);
            }
            return;
        }
        case kMensajeApartarse: {
            const auto* p = reinterpret_cast<const float*>(parametro);
            // The parameter points to three floats, x, y and z. A dog that is dead or out of
            // action does not step aside.
            if (!p || (bicho->flagsEstado & Bicho::kFueraDeAccion) || estado == EDB_MUERTO) return;
            SalDeEstado(EDB_APARTANDOSE);
            PonEstado(EDB_APARTANDOSE);
            PosMundo destino = PosDe(p, nullptr);
            if (bicho->poligono && bicho->poligono->GetSector())
                destino.poligono = bicho->poligono->GetSector()->FindPoligonoDesde2D(bicho->pos[0], bicho->pos[1], p[0],
                                                                                     p[1], bicho->poligono);
            if (gestorMovimiento) {
                gestorMovimiento->Stop();
                gestorMovimiento->GoToPos(destino, velocidadCorrer, 1, 0, 0, 7, 75);
            }
            return;
        }
        case kMensajeDondeApunta: {
            // Fills in the caller's position only in the four states that have a point of
            // interest; in the others it is left untouched.
            auto* r = reinterpret_cast<PosMundo*>(parametro);
            if (r &&
                (estado == EDB_PERSIGUE || estado == EDB_VA_A_PUNTO || estado == EDB_LADRA || estado == EDB_ALERTA))
                *r = posObjetivo;
            return;
        }
        default: return;
    }
}

// ---- perception ----

bool ComporDoberman::Percibe() {
    PercepcionPerro mejor;
    // Set again below for any enemy seen, even when the state's threshold rejects it, so
    // PasoEstado knows about enemies the dog does not react to.
    enemigoVisto = 0;
    // A state outside the table gets 0, which lets nothing through.
    const int32_t umbral = estado >= 0 && estado < NUM_ESTADOS_DOBERMAN ? UmbralPercepcion[estado] : 0;
    auto fusiona = [&](const PercepcionPerro& c) {
        if (c.clase >= umbral) return;
        // The lower class wins; within a class the nearer one does, and at equal distance the
        // later one. Food of class 4 at 10 units therefore loses to an enemy of class 0 at 200.
        if (c.clase < mejor.clase ||
            (c.clase == mejor.clase && Distancia2(bicho, c.pos) <= Distancia2(bicho, mejor.pos)))
            mejor = c;
    };
    auto tiene = [](const Bicho* b, int n) { return Animal::TieneBitTipo(b, n); };
    if (Vista* v = bicho->vista) {
        for (const EntradaPercibida& e : v->percibidos) {
            Bicho* b = e.GetBicho();
            if (!b) continue;
            PercepcionPerro c;
            c.bicho = b;
            c.pos = PosDe(e.pos, e.poligono);
            // The order of the tests matters for a character with several of these bits: the first
            // match sets its class.
            if (tiene(b, 1) || tiene(b, 14)) {
                c.clase = 0;
                enemigoVisto = 1;
            } else if (tiene(b, 22)) {
                // Reacciona has no case for class 3. When it wins, it hides food and noises for
                // this tick and the current state simply goes on.
                c.clase = 3;
            } else if (tiene(b, 23)) {
                c.clase = 4;
            } else if (tiene(b, 11)) {
                c.clase = 2;
            } else {
                continue;
            }
            fusiona(c);
        }
        for (const EntradaPercibida& e : v->dummiesPercibidos) {
            const Dummy* d = e.GetDummy();
            Bicho* b = d ? d->bicho : nullptr;
            if (!tiene(b, 1) && !tiene(b, 14)) continue;
            PercepcionPerro c;
            // A seen dummy that belongs to an enemy. The position is the dummy's, not the
            // character's, and the owner goes in objeto because Reacciona barks at it instead of
            // chasing.
            c.clase = 1;
            c.objeto = b;
            c.pos = PosDe(e.pos, e.poligono);
            enemigoVisto = 1;
            fusiona(c);
        }
    }
    // Only the last noise heard counts.
    if (bicho->oido && !bicho->oido->GetOidos().empty()) {
        const Ruido* r = bicho->oido->GetOidos().back();
        if (r) {
            PercepcionPerro c;
            c.clase = r->clase == 15 ? 4 : r->clase == 4 || r->clase == 16 ? 5 : 6;
            // Only a noise that stands for food needs its source, which Reacciona will run to.
            // Other noises are handled by position alone.
            if (c.clase == 4) c.bicho = r->fuente;
            c.pos.x = r->x, c.pos.y = r->y, c.pos.z = r->z;
            c.pos.poligono = r->poligono;
            fusiona(c);
        }
    }
    percepcion = mejor;
    // Class 7 means that nothing was noticed.
    return percepcion.clase != 7;
}

// ---- steps ----

void ComporDoberman::SalDeEstado(int32_t nuevo) {
    if (bicho) bicho->SetIndicador(0);
    // Clears the flags of the old state, so a new state must set its own after this call.
    flagsPerro = 0;
    // Food is remembered only while the dog goes from running to it to eating it; any other way
    // out of those two states forgets it.
    if ((estado == EDB_VA_A_COMIDA && nuevo != EDB_COME) || estado == EDB_COME) RefSegura::Reset(&comida);
    // Death and knockdown are left out, so the animation is not stopped on the way into them.
    if ((estado == EDB_MUERDE || estado == EDB_COME || estado == EDB_LADRA || estado == EDB_LADRA_A_OBJETO ||
         estado == EDB_DERRIBADO) &&
        nuevo != EDB_MUERTO && nuevo != EDB_DERRIBADO)
        StopAnim();
    if (estado == EDB_NARCOTIZADO || estado == EDB_DUERME) {
        // Duerme and Narcotizado switch sight off, and this is where it comes back on. Without it
        // the dog would stay blind after waking.
        if (bicho && bicho->vista) bicho->vista->SetActiva(true);
        if (bicho) bicho->SetIndicador(0);
        StopAnim();
    }
}

void ComporDoberman::Bark() {
    if (bicho) AddRuidoYSonido(kClaveLadrido, bicho->pos, bicho->poligono, bicho, 0.75f);
}

void ComporDoberman::Anima(int32_t animacion) {
    if (reproductor) {
        // Stopped first, so asking for the animation that is already playing starts it again.
        reproductor->Stop();
        reproductor->Start(animacion);
    }
    animActual = animacion;
}

void ComporDoberman::StopAnim() {
    if (reproductor) reproductor->Stop();
}

bool ComporDoberman::Reproduciendo() const {
    // Without a player it answers false, so the states that wait for an animation go on instead of
    // hanging.
    return reproductor && reproductor->GetEstado() == ReproductorAnim::REPRODUCIENDO;
}

void ComporDoberman::Descansa() {
    // The resting state of a sleeper is sleep: after any disturbance it lies down again instead of
    // going on patrol.
    if (durmiente) return Duerme();
    SalDeEstado(EDB_GUARDIA);
    PonEstado(EDB_GUARDIA);
    if (gestorMovimiento) gestorMovimiento->ReanudaPatrulla();
}

void ComporDoberman::Duerme() {
    SalDeEstado(EDB_DUERME);
    PonEstado(EDB_DUERME);
    bicho->SetIndicador(kIndicadorDuerme);
    Animal::ApagaVista(bicho->vista);
    // Set after SalDeEstado, which zeroes the flags. PasoEstado clears it once the change of
    // posture is over.
    flagsPerro |= 0x2;
    if (gestorMovimiento) gestorMovimiento->CambiarPostura(5, nullptr);
}

// Tries to run to the enemy and barks from where it is if the order is refused. It does not call
// SalDeEstado: Persigue has done so already, and Muerde stops its own animation before coming
// here.
void ComporDoberman::CorreTrasEnemigo() {
    Bark();
    if (!gestorMovimiento) return Ladra();
    gestorMovimiento->Stop();
    if (gestorMovimiento->GoToBicho(GetEnemigo(), velocidadCorrer, 1, 0, 2, 7, 0))
        Ladra();
    else
        PonEstado(EDB_PERSIGUE);
}

void ComporDoberman::Persigue() {
    SalDeEstado(EDB_PERSIGUE);
    posObjetivo = posEnemigo;
    CorreTrasEnemigo();
}

void ComporDoberman::Ladra() {
    SalDeEstado(EDB_LADRA);
    PonEstado(EDB_LADRA);
    bicho->SetIndicador(kIndicadorLadra);
    posObjetivo = posEnemigo;
    Bark();
    // After ten ticks with the enemy still in sight, PasoEstado calls Persigue again, so an enemy
    // out of reach gets barking mixed with new attempts.
    contador = 10;
    Anima(LADRANDO_ENEMIGO);
}

void ComporDoberman::LadraAObjeto() {
    SalDeEstado(EDB_LADRA_A_OBJETO);
    PonEstado(EDB_LADRA_A_OBJETO);
    bicho->SetIndicador(kIndicadorLadra);
    contador = 10;
    Anima(LADRANDO_ENEMIGO);
    // posRuido also serves for seen objects: Reacciona stores the position there before calling
    // this.
    posObjetivo = posRuido;
    Bark();
}

void ComporDoberman::VeAPunto() {
    SalDeEstado(EDB_VA_A_PUNTO);
    PonEstado(EDB_VA_A_PUNTO);
    bicho->SetIndicador(kIndicadorBusca);
    if (!gestorMovimiento) return;
    gestorMovimiento->Stop();
    // The result is not checked, since an order that fails leads to MiraAlrededor just as arrival
    // does.
    gestorMovimiento->GoToPos(posObjetivo, velocidadCorrer, 1, 0, 0, 7, 0);
}

void ComporDoberman::MiraAlrededor() {
    SalDeEstado(EDB_MIRA_ALREDEDOR);
    PonEstado(EDB_MIRA_ALREDEDOR);
    bicho->SetIndicador(kIndicadorBusca);
    if (gestorMovimiento) {
        gestorMovimiento->Stop();
        // The first of five turns; PasoEstado gives the other four, counted by pasoMirar.
        gestorMovimiento->GirarA(bicho->angulo + k120Grados);
    }
    pasoMirar = 0;
    RefSegura::Reset(&enemigo);
}

void ComporDoberman::Ataca() {
    SalDeEstado(EDB_MUERDE);
    PonEstado(EDB_MUERDE);
    // Lets Muerde tell whether this attack has already had its chance to bite.
    mordido = 0;
    Anima(ATACAR_CENTRADO);
}

void ComporDoberman::Come() {
    SalDeEstado(EDB_COME);
    PonEstado(EDB_COME);
    Anima(QUIETO_A_COMER);
    // The food is told at the start of the meal, not at the end, so a dog interrupted while eating
    // has already used its bite.
    if (Bicho* c = GetComida()) c->NotifyEvento(kEventoComido, 0);
    contador = ticksComiendo;
}

void ComporDoberman::Narcotizado() {
    SalDeEstado(EDB_NARCOTIZADO);
    PonEstado(EDB_NARCOTIZADO);
    bicho->SetIndicador(kIndicadorNarcotizado);
    Animal::ApagaVista(bicho->vista);
    Anima(COMER_A_QUIETO);
    // Asks PasoEstado to lay the dog down once the animation started above has finished.
    flagsPerro |= 0x1;
    contador = ticksNarcotizado;
    if (muerte) muerte->narcotizado = 1;
}

void ComporDoberman::AlertaEspera() {
    SalDeEstado(EDB_ALERTA);
    PonEstado(EDB_ALERTA);
    contador = 50;
}

// ---- reaction ----

bool ComporDoberman::Reacciona() {
    if (estado == EDB_NARCOTIZADO) return false;
    const PercepcionPerro& p = percepcion;
    // Only noises use this; enemies and food are followed wherever they are seen.
    const bool mismoEscenario = GetEscenarioPoligono(p.pos.poligono) == GetEscenarioPoligono(bicho->poligono);
    switch (p.clase) {
        case 0:
            // A chase or bite under way is left to PasoEstado. Starting it again on each sighting
            // would stop the run or cut the bite short.
            if (estado == EDB_PERSIGUE || estado == EDB_MUERDE) return false;
            RefSegura::Set(&enemigo, p.bicho);
            posEnemigo = posObjetivo = p.pos;
            Persigue();
            return true;
        case 1:
            if (estado == EDB_LADRA_A_OBJETO) return false;
            RefSegura::Set(&objetoVisto, p.objeto);
            posRuido = p.pos;
            LadraAObjeto();
            return true;
        case 2:
            RefSegura::Set(&enemigo, p.bicho);
            posEnemigo = p.pos;
            // Barks from where it stands: unlike class 0, no movement order is given.
            SalDeEstado(EDB_LADRA);
            PonEstado(EDB_LADRA);
            bicho->SetIndicador(kIndicadorLadra);
            posObjetivo = posEnemigo;
            Bark();
            Anima(LADRANDO_ENEMIGO);
            return true;
        // The last test turns down food already tried without success, which PasoEstado keeps in
        // comida for that purpose.
        case 4:
            if (estado == EDB_VA_A_COMIDA || estado == EDB_COME || !Comestible(p.bicho) || p.bicho == GetComida())
                return false;
            // Can be set before SalDeEstado because the two states in which that call forgets the
            // food were turned away above.
            RefSegura::Set(&comida, p.bicho);
            posComida = p.pos;
            SalDeEstado(EDB_VA_A_COMIDA);
            PonEstado(EDB_VA_A_COMIDA);
            // Noted now so that PasoEstado can tell at the end of the meal without looking at the
            // food again.
            comidaNarcotizada = p.bicho->tipo == TPB_COMIDA_PERRO_NARCOTIZADA ? 1 : 0;
            if (gestorMovimiento) {
                gestorMovimiento->Stop();
                gestorMovimiento->GoToBicho(p.bicho, velocidadCorrer, 1, 0, 2, 0, 0);
            }
            return true;
        case 5:
        case 6: {
            // After turning to a class 5 noise the dog goes on alert at once; for class 6 it also
            // waits out a count of 50 first.
            const int32_t girando = p.clase == 5 ? EDB_GIRA_A_RUIDO : EDB_GIRA_Y_ESPERA;
            if (estado == girando) return false;
            // A noise from another scenario is not looked into; the dog goes back to patrol or
            // sleep.
            if (!mismoEscenario) {
                Descansa();
                return true;
            }
            SalDeEstado(girando);
            PonEstado(girando);
            bicho->SetIndicador(kIndicadorRuido);
            if (girando == EDB_GIRA_Y_ESPERA) contador = 50;
            posGiro = p.pos;
            if (gestorMovimiento) {
                gestorMovimiento->Stop();
                const float punto[3] = {posGiro.x, posGiro.y, posGiro.z};
                gestorMovimiento->GirarHaciaPos(punto);
            }
            return true;
        }
        default: return false;
    }
}

// ---- tick ----

bool ComporDoberman::EnemigoAlAlcance() const {
    const Bicho* e = GetEnemigo();
    if (!e) return false;
    const float dx = e->pos[0] - bicho->pos[0], dy = e->pos[1] - bicho->pos[1], dz = e->pos[2] - bicho->pos[2];
    return dx * dx + dy * dy + dz * dz < distanciaMordisco2;
}

void ComporDoberman::MuerdeEnemigo() {
    // Reach is tested at the moment of the bite, so an enemy that has moved away since the attack
    // began is not hurt.
    if (EnemigoAlAlcance()) Animal::Muerde(bicho, GetEnemigo(), kPlantillaMordisco);
}

void ComporDoberman::Muerde() {
    // While the attack animation is the current one, every tick tries to bite and tells the enemy
    // it is being chased.
    if (bicho->TestAnimacionActual(ATACAR_CENTRADO)) {
        if (Bicho* e = GetEnemigo()) e->NotifyEvento(kEventoPerseguido, reinterpret_cast<intptr_t>(bicho));
        Animal::PonBitTipo(bicho, kBitPersiguiendo, true);
        MuerdeEnemigo();
        mordido = 1;
        return;
    }
    if (Reproduciendo()) return;
    // Covers an attack whose animation was not seen as current on any tick, so that it still gets
    // one try.
    if (!mordido) MuerdeEnemigo();
    StopAnim();
    // Still in sight means another run at the enemy; otherwise the dog searches at posObjetivo,
    // its last noted position.
    if (enemigoVisto) {
        CorreTrasEnemigo();
        return;
    }
    VeAPunto();
}

void ComporDoberman::Update() {
    if (!bicho) return;
    // The parts go first, so the steps below read this tick's order and animation states.
    if (gestorMovimiento) gestorMovimiento->Update();
    if (reproductor) reproductor->Update();
    if (muerte) muerte->Update();
    // Cleared even for a dying dog, and set again only in a tick that chases or bites.
    Animal::PonBitTipo(bicho, kBitPersiguiendo, false);
    if (muerte && muerte->GetEstadoVida() == Muerte::MURIENDO) return;
    if (estado == EDB_DERRIBADO) {
        // Stays down while muerte keeps reporting the blow, then runs to the position stored by
        // the hit. Nothing is perceived meanwhile.
        if (!muerte || muerte->ConsumeEstado() != Muerte::kGolpeado) VeAPunto();
        return;
    }
    if (Percibe() && Reacciona()) return;
    PasoEstado();
}

void ComporDoberman::PasoEstado() {
    GestorMovimiento* g = gestorMovimiento.get();
    const int32_t mov = g ? g->GetEstado() : GestorMovimiento::PARADO;
    const bool enCurso = mov == GestorMovimiento::EN_CURSO;
    switch (estado) {
        case EDB_GUARDIA:
        case EDB_MUERTO: return;
        case EDB_PERSIGUE:
            // Enemy in sight and still running: keep on. Sight lost, on the way or on arrival:
            // search the last point. Arrived with the enemy in sight: attack. Route failed: rest.
            if (enCurso && enemigoVisto) {
                if (Bicho* e = GetEnemigo()) e->NotifyEvento(kEventoPerseguido, reinterpret_cast<intptr_t>(bicho));
                Animal::PonBitTipo(bicho, kBitPersiguiendo, true);
                posObjetivo = posEnemigo;
            } else if (enCurso || (mov == GestorMovimiento::HECHO && !enemigoVisto)) {
                VeAPunto();
            } else if (mov == GestorMovimiento::HECHO) {
                Ataca();
            } else if (mov == GestorMovimiento::FALLIDO) {
                Descansa();
            }
            return;
        case EDB_VA_A_PUNTO:
            if (bicho->vista) bicho->vista->GiraHacia(0, 0);
            if (!enCurso) MiraAlrededor();
            return;
        case EDB_MIRA_ALREDEDOR:
            if (bicho->vista) bicho->vista->GiraHacia(0, 0);
            if (enCurso) return;
            // With the turn made in MiraAlrededor, cases 0 and 1 complete 3 x 120 = 360 degrees.
            // Then come 135 one way and 135 back, so the dog ends facing as it began before it
            // rests.
            switch (pasoMirar++) {
                case 0:
                case 1:
                    if (g) g->GirarA(bicho->angulo + k120Grados);
                    return;
                case 2:
                    if (g) g->GirarA(bicho->angulo - k135Grados);
                    return;
                case 3:
                    if (g) g->GirarA(bicho->angulo + k135Grados);
                    return;
                default: Descansa(); return;
            }
        case EDB_MUERDE: Muerde(); return;
        case EDB_VA_A_COMIDA:
            if (!PalabraComida(GetComida(), 0) || mov == GestorMovimiento::FALLIDO) {
                // Food it cannot reach would draw it back every tick: it stays the dog's food, which
                // is never taken up again.
                Bicho* c = GetComida();
                // The food is read beforehand because Descansa forgets it through SalDeEstado.
                Descansa();
                RefSegura::Set(&comida, c);
            } else if (mov == GestorMovimiento::HECHO) {
                Come();
            }
            return;
        case EDB_COME:
            // Follows the lead-in animation with the eating one, and starts that again each time
            // it ends.
            if (!Reproduciendo()) Anima(COMER);
            if (contador > 0) {
                contador--;
            } else if (comidaNarcotizada) {
                Narcotizado();
            } else {
                StopAnim();
                Descansa();
            }
            return;
        case EDB_GIRA_A_RUIDO:
            if (enCurso) return;
            if (g) g->Stop();
            AlertaEspera();
            return;
        case EDB_GIRA_Y_ESPERA:
            // Needs both the turn finished and the count at zero. The count also runs during the
            // turn, so a slow turn does not add to the wait.
            if (!enCurso && contador == 0) {
                if (g) g->Stop();
                AlertaEspera();
            } else if (contador) {
                contador--;
            }
            return;
        case EDB_NARCOTIZADO:
            // The flag makes this happen once: the posture changes when the animation ends, and
            // later ticks find nothing to do.
            if ((flagsPerro & 0x1) && !Reproduciendo()) {
                flagsPerro &= ~0x1;
                if (g) g->CambiarPostura(5, nullptr);
                animActual = -1;
            }
            return;
        case EDB_LADRA:
        case EDB_LADRA_A_OBJETO:
            // From 10 it reaches zero on the tenth tick. Losing sight of the enemy earlier ends
            // the barking in a spell of alert.
            contador--;
            posObjetivo = estado == EDB_LADRA ? posEnemigo : posRuido;
            if (!enemigoVisto) {
                AlertaEspera();
            } else if (contador == 0) {
                StopAnim();
                if (estado == EDB_LADRA)
                    Persigue();
                else
                    LadraAObjeto();
            }
            return;
        case EDB_ALERTA:
            contador--;
            if (enemigoVisto) Persigue();
            // The state is tested again because Persigue may just have changed it. On the tick
            // when the count reaches zero, Descansa would otherwise cancel the chase that has just
            // begun.
            if (estado == EDB_ALERTA && contador == 0) Descansa();
            return;
        case EDB_DUERME:
            // Shows the sleep indicator again once the dog has lain down.
            if ((flagsPerro & 0x2) && !enCurso) {
                flagsPerro &= ~0x2;
                bicho->SetIndicador(kIndicadorDuerme);
            }
            return;
        case EDB_APARTANDOSE:
            if (!enCurso) MiraAlrededor();
            return;
        default: Descansa(); return;
    }
}

// ---- save and load ----

int ComporDoberman::Serializa(int grabar, StreamGrabacion* s) {
    // The calls below serve both saving and loading, so their order and sizes are the save layout.
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    PasadaCampos c{grabar, s, {'P', 'E', 'R', 'R'}};
    // The state block, field by field with its reserved words and bytes zeroed.
    c.I32(estado);
    c.I32(flagsPerro);
    c.I32(contador);
    c.I32s(2);
    c.I32(ticksComiendo);
    c.I32(ticksNarcotizado);
    c.I32(pasoMirar);
    c.F32(velocidadAndar);
    c.F32(velocidadCorrer);
    c.U8(enemigoVisto);
    c.U8s(3);
    c.I32(animActual);
    c.U8(comidaNarcotizada);
    c.U8(mordido);
    c.U8(durmiente);
    c.U8(golpeado);
    // Checked on load only, since estado later picks a row of UmbralPercepcion. State 17 lies
    // within the table but is refused too.
    if (!grabar && c.ok && (estado < 0 || estado >= NUM_ESTADOS_DOBERMAN || estado == 17 || pasoMirar < 0))
        c.Falla("guard dog: state out of range");
    c.U8(plantillaImpacto.valida);
    // The four values are present only when the flag just written or read says so.
    if (plantillaImpacto.valida) {
        c.I32(plantillaImpacto.datos.tipo);
        c.I32(plantillaImpacto.datos.argumento);
        c.I32(plantillaImpacto.datos.modoDano);
        c.I32(plantillaImpacto.datos.cantidad);
    }
    c.Pos(posImpacto);
    c.F32(distanciaMordisco2);
    // Saves the generator's own state so that its sequence goes on after a load.
    if (c.Sigue()) c.Haz(aleatorio.Serializa(grabar, s));
    c.RefSegRef(enemigo);
    c.RefSegRef(comida);
    c.RefSegRef(objetoVisto);
    for (PosMundo* p : {&posObjetivo, &posGiro, &posEnemigo, &posComida, &posRuido}) c.Pos(*p);
    c.Propio(gestorMovimiento, [&](GestorMovimiento& g) { return g.Serializa(grabar, s); });
    c.Propio(muerte, [&](Muerte& m) { return m.Serializa(grabar, s); });
    c.Propio(reproductor, [&](ReproductorAnim& r) { return r.Serializa(grabar, s); });
    if (!c.Sigue()) {
        LiberaPartes();
        Compor::Libera();
        return 1;
    }
    // The pointer between the two parts is not part of the save, so it is set again as SetBicho
    // does.
    if (!grabar && muerte) muerte->SetGestorMovimiento(gestorMovimiento.get());
    return 0;
}
