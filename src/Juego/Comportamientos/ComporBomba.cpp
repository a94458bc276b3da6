// Placed bombs.
#include "Juego/Comportamientos/ComporBomba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

// Takes a placed bomb through arming, countdown and blast. Arma starts the countdown and puts the
// bomb in the list that is ticked; Update lowers cuenta and, at zero, checks for someone near
// before calling Explota. A zero delay marks a remote bomb, which has no ticking sound and is
// ready on the next tick. An impact only sets explotaYa and leaves the blast to Update, whether or
// not the bomb is armed. The state flags live in datos, which the entity reaches through
// datosTipo, and a linked partner is told when this bomb is armed or struck.
constexpr int32_t kExplosionBombaColocada = 3;
constexpr int32_t kTamanoEfectoBombaColocada = 2;
constexpr float kVolumenBombaColocada = 0.75f;

Vec3 PosBombaColocada(const Bicho* b) { return Vec3{b->pos[0], b->pos[1], b->pos[2]}; }

} // namespace

ComporBomba::~ComporBomba() {
    // Disarming needs the owner, so it comes before DestroyBase; it stops the sound loop and takes
    // the obstacle out of the world.
    if (bicho && (GetFlags() & kArmada)) Desarma();
    DestroyBase();
}

// This forgets sonidoBucle without stopping the sound. Libera therefore disarms first, and
// Serializa stops the loop before opening its block.
void ComporBomba::Limpia() {
    datos = DatosEspecificos();
    datos.palabras[2] = 1;
    pareja = nullptr;
    reservado = 0;
    radioIni = altura = velExpansion = 0;
    duracion = tipoEfecto = numBrazos = numTrozos = cuenta = retardo = 0;
    std::memset(trozos, 0, sizeof trozos);
    sonidoBucle = 0;
    explotaYa = 0;
    pasoIndicador = 0;
}

void ComporBomba::Libera() {
    if (bicho && (GetFlags() & kArmada)) Desarma();
    Limpia();
    Compor::Libera();
}

// The radius is kept as the bit pattern of a float inside an integer word: 2.0f is stored as
// 0x40000000, not as 2. memcpy reads it without breaking the aliasing rules.
float ComporBomba::GetRadioFin() const {
    float r;
    std::memcpy(&r, &datos.palabras[3], sizeof r);
    return r;
}

void ComporBomba::SetFlag(uint32_t bit, bool activar) {
    const uint32_t f = GetFlags();
    datos.palabras[0] = int32_t(activar ? f | bit : f & ~bit);
}

int ComporBomba::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    // Without a description the bomb keeps the cleared values, and that counts as success.
    if (!parametros) return 0;
    float radioFin = 0;
    // A row sets one of the two pointers, and the loop picks the float or integer reader by which
    // one is not null.
    struct Clave {
        const char* nombre;
        float* real;
        int32_t* entero;
    };
    const Clave claves[] = {
        {"RADIOINI", &radioIni, nullptr},         {"RADIOFIN", &radioFin, nullptr}, {"ALTURA", &altura, nullptr},
        {"VELEXPANSION", &velExpansion, nullptr}, {"DURACION", nullptr, &duracion}, {"NUM_BRAZOS", nullptr, &numBrazos},
        {"NUM_TROZOS", nullptr, &numTrozos},
    };
    for (const Clave& c : claves) {
        int32_t falta = 0;
        if (c.real)
            *c.real = parametros->GetFloatTagEx(c.nombre, &falta, 0.0f);
        else
            *c.entero = parametros->GetIntTagEx(c.nombre, &falta, 0);
        // All seven keys in the table are required, and the first one missing releases the bomb.
        // RETARDO, TIPO_EFECTO and TROZOS, read below, may be absent.
        if (falta) {
            std::fprintf(stderr, "kstv2: bomb: missing key %s\n", c.nombre);
            Libera();
            return 1;
        }
    }
    std::memcpy(&datos.palabras[3], &radioFin, sizeof radioFin);
    retardo = parametros->GetIntTag("RETARDO", 0);
    // A negative delay counts as none.
    if (retardo < 0) retardo = 0;
    // Must follow the clamp above, so a negative delay also makes a remote bomb.
    SetFlag(kSinRetardo, retardo == 0);
    // The division is between integers and drops the remainder: with 20 numbers, a delay of 110
    // gives a step of 5, not 5.5.
    pasoIndicador = float(retardo / kNumIndicadores);
    char efecto[50] = {};
    parametros->GetCadenaTag("TIPO_EFECTO", efecto, int32_t(sizeof efecto), "");
    // Other texts give 0, for which Explota adds the blast without the visual effect.
    tipoEfecto = std::strcmp(efecto, "NORMAL") == 0 ? 1 : std::strcmp(efecto, "TOCHA") == 0 ? 2 : 0;
    parametros->GetCadenaTag("TROZOS", trozos, kLargoTrozos, "");
    trozos[kLargoTrozos - 1] = 0;
    PrecargaSonido(IdCuatroLetras("EXB1"));
    PrecargaSonido(IdCuatroLetras("EXPL"));
    PrecargaSonido(IdCuatroLetras("TCTC"));
    return 0;
}

// Kept apart from SetBicho because a load can change the flag and must set the type again.
void ComporBomba::MarcaTipo(Bicho* dueno) const {
    dueno->tipo = (GetFlags() & kSinRetardo) ? TPB_BOMBA_ACT : TPB_BOMBA;
}

int ComporBomba::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    if (!dueno) return r;
    MarcaTipo(dueno);
    // The entity points into this object, so QuitaBicho has to clear the pointer before the owner
    // goes.
    dueno->datosTipo = &datos;
    dueno->flagsC |= kBitCategoria;
    dueno->flagsA |= kBitArmado;
    return r;
}

void ComporBomba::QuitaBicho() {
    if (bicho) {
        // Desarma returns at once without an owner, so it must run before the base lets go of it.
        if (GetFlags() & kArmada) Desarma();
        bicho->tipo = 0;
        // Left alone if another behaviour has put its own data there.
        if (bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
        bicho->flagsC &= ~kBitCategoria;
    }
    Compor::QuitaBicho();
}

void ComporBomba::Arma() {
    // Arming twice does nothing: the countdown is not restarted and no second loop is begun.
    if (!bicho || (GetFlags() & kArmada)) return;
    if (!(GetFlags() & kSinRetardo))
        sonidoBucle = PlaySonidoLoopEnPosSimple(IdCuatroLetras("TCTC"), PosBombaColocada(bicho), bicho->escenario,
                                                kVolumenBombaColocada);
    // A remote bomb gets 0 here, so the next Update goes straight to the check for someone near.
    cuenta = retardo;
    bicho->flagsA |= kBitArmado;
    if (g_Mundo) {
        g_Mundo->AddObstaculoDinamico(bicho);
        // It counts down in the world's tick.
        g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
    }
    SetFlag(kArmada, true);
    Bicho* dueno = bicho->contenedor;
    if (dueno && dueno->bando == BANDO_ALEMAN)
        dueno->NotifyEvento(kEventoBombaEnemiga, reinterpret_cast<intptr_t>(bicho));
}

// Does nothing on an unarmed bomb. The bomb is not taken out of LISTA_EJEC; Update simply returns
// while the flag is clear. cuenta also keeps its value until Arma sets it again.
void ComporBomba::Desarma() {
    if (!bicho || !(GetFlags() & kArmada)) return;
    if (!(GetFlags() & kSinRetardo) && sonidoBucle) StopSonidoLoop(sonidoBucle);
    sonidoBucle = 0;
    bicho->flagsA &= ~kBitArmado;
    if (g_Mundo) g_Mundo->QuitaObstaculoDinamico(bicho);
    SetFlag(kArmada, false);
}

void ComporBomba::AvisaPareja() {
    if (pareja) pareja->NotifyEvento(kMsgAvisaPareja, reinterpret_cast<intptr_t>(bicho));
}

int32_t ComporBomba::GetIndicador() const {
    // A delay below 20 has no step: the last number shows throughout.
    if (!(pasoIndicador >= 1.0f) || cuenta <= 0) return 1;
    const float q = float(cuenta) / pasoIndicador;
    // The cap is needed because the step was rounded down. With 20 numbers, a delay of 110 and a
    // step of 5, cuenta 110 gives 22 and shows 20, cuenta 12 gives 2.4 and shows 3, and cuenta 4
    // shows 1.
    return q >= float(kNumIndicadores - 1) ? kNumIndicadores : int32_t(q) + 1;
}

void ComporBomba::Update() {
    if (!activo || !bicho) return;
    // Tested before the armed flag, so a struck bomb explodes even if it was never armed, and
    // without the check for someone near.
    if (explotaYa) {
        Explota();
        return;
    }
    if (!(GetFlags() & kArmada)) return;
    if (cuenta > 0) {
        // Shown before the decrement, so the first tick shows the full delay. A delay of 3 takes
        // three updates here, and the fourth goes on to the check below.
        bicho->SetIndicador(GetIndicador());
        cuenta--;
        return;
    }
    if (HayNinoCerca(bicho, GetRadioFin(), false, true)) {
        // A remote bomb is not set off beside someone; a timed one waits for them to go.
        if (GetFlags() & kSinRetardo) Desarma();
        return;
    }
    Explota();
}

void ComporBomba::Explota() {
    explotaYa = 0;
    // A bomb explodes once; later calls stop here.
    if (GetFlags() & kExplotada) return;
    if (g_Mundo) {
        g_Mundo->AddExplosion(bicho->pos, bicho->poligono, kExplosionBombaColocada, bicho);
        if (tipoEfecto == 1 || tipoEfecto == 2)
            g_Mundo->AddEfectoExplosion(bicho->pos, bicho->poligono, kTamanoEfectoBombaColocada);
        // This also takes it out of LISTA_EJEC, which ends its updates.
        g_Mundo->QuitaBichoDeListas(bicho, bicho->listasMundo);
    }
    PlaySonidoEnPos(IdCuatroLetras("EXB1"), PosBombaColocada(bicho), bicho->escenario, bicho->GetNombreToken(),
                    kVolumenBombaColocada);
    AddRuido(IdCuatroLetras("EXPL"), bicho->pos, bicho->poligono, bicho);
    bicho->SetVisible(false);
    SetFlag(kExplotada, true);
    // Comes last and only if armed: it stops the ticking and removes the obstacle, which a bomb
    // set off unarmed does not have.
    if (GetFlags() & kArmada) Desarma();
}

void ComporBomba::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    switch (evento) {
        case MSG_IMPACTO: {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            if (!m || (GetFlags() & kExplotada) || !ImpactoActivaExplosivo(bicho, *m)) break;
            // The blast is left to the next Update and does not happen inside the message that
            // reports the impact.
            explotaYa = 1;
            // An unarmed bomb may not be in the ticked list, and without this its Update would not
            // come.
            if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
            AvisaPareja();
            cuenta = 0;
            break;
        }
        case MSG_METIDO:
        case MSG_DESARMAR: Desarma(); break;
        case MSG_ARMAR: {
            const Bicho* dueno = bicho->contenedor;
            // A bomb held by an allied character is not armed, and its partner is not told either.
            if (dueno && dueno->bando == BANDO_ALIADO) break;
            Arma();
            AvisaPareja();
            break;
        }
        case kMsgPareja:
            // The old partner is told to forget this bomb before the new one replaces it, so it
            // does not keep a one-sided link. A null parametro just unlinks.
            if (pareja) pareja->NotifyEvento(kMsgOlvidaPareja, reinterpret_cast<intptr_t>(bicho));
            pareja = reinterpret_cast<Bicho*>(parametro);
            break;
        // Sends nothing back, otherwise two partners would answer each other.
        case kMsgQuitaPareja: pareja = nullptr; break;
        case kMsgArmaDirecto: Arma(); break;
        default: break;
    }
}

int ComporBomba::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    // Loading over a ticking bomb: its loop has to stop now, because the clearing step forgets the
    // id.
    if (grabar == 0 && bicho && (GetFlags() & kArmada) && sonidoBucle) StopSonidoLoop(sonidoBucle);
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    // Filler bytes keep their place in the stream; leaving them out would shift the fields that
    // follow.
    uint8_t relleno[3] = {};
    for (int i = 0; i < 4; i++) s->SerializaInt32(grabar, datos.palabras[i]);
    bool falla = SerializaRefBichoExistente(grabar, pareja, s) != 0;
    if (!falla) {
        s->SerializaInt32(grabar, reservado);
        s->SerializaFloat(grabar, radioIni);
        s->SerializaFloat(grabar, altura);
        s->SerializaFloat(grabar, velExpansion);
        s->SerializaInt32(grabar, duracion);
        s->SerializaInt32(grabar, tipoEfecto);
        s->SerializaInt32(grabar, numBrazos);
        s->SerializaInt32(grabar, numTrozos);
        s->SerializaInt32(grabar, cuenta);
        s->SerializaInt32(grabar, retardo);
        s->Serializa(grabar, trozos, kLargoTrozos);
        s->Serializa(grabar, relleno, 2);
        // The ticking loop keeps its id: the sound manager saves its loops and plays them again.
        s->SerializaInt32(grabar, sonidoBucle);
        // The restored sounds hold the saved loop; an id they lack names nothing.
        if (!grabar && !ExisteSonidoLoop(sonidoBucle)) sonidoBucle = 0;
        s->SerializaUint8(grabar, explotaYa);
        s->Serializa(grabar, relleno, 3);
        s->SerializaFloat(grabar, pasoIndicador);
    }
    // A countdown beyond its delay or below 0 never ends as it should.
    if (!falla && !grabar && (retardo < 0 || cuenta < 0 || cuenta > retardo)) falla = true;
    // Failure releases the bomb in both directions. On a load this includes a countdown out of
    // range, such as cuenta 120 with a delay of 100.
    if (falla || s->HayError()) {
        Libera();
        return 1;
    }
    if (grabar) return 0;
    // The text comes raw from the stream, so its terminator is forced.
    trozos[kLargoTrozos - 1] = 0;
    explotaYa = explotaYa ? 1 : 0;
    // A ticking bomb without its saved loop starts one.
    const uint32_t f = GetFlags();
    // Only an armed, timed, unexploded bomb with an owner ticks; the owner gives the position of
    // the sound.
    if (!sonidoBucle && (f & kArmada) && !(f & kSinRetardo) && !(f & kExplotada) && bicho)
        sonidoBucle = PlaySonidoLoopEnPosSimple(IdCuatroLetras("TCTC"), PosBombaColocada(bicho), bicho->escenario,
                                                kVolumenBombaColocada);
    if (bicho) {
        // The type follows from the loaded flags, and datosTipo is an address, so both are set
        // again and not read.
        MarcaTipo(bicho);
        bicho->datosTipo = &datos;
    }
    return 0;
}
