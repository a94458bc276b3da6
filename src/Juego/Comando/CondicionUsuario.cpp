// The player unit's condition: the marks of the special characters and captives at attachment,
// the breath, grip and cold reserves with their impacts, the portrait, the costume zone, the
// dog's mine notices and the unit's drama event.
#include "Juego/Comando/ComporUsuario.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>

namespace {

constexpr uint32_t kCautivoOculto = 0x2000 | 0x800000;
// Ticks between two impacts of an empty reserve, after the first.
constexpr int32_t kEsperaImpacto = 5;
constexpr int32_t kPlantillaAhogo = 24, kPlantillaFrio = 11;
constexpr int32_t kTicksAvisoAgarre = 25;
constexpr int32_t kTicksDrama = 165;
constexpr int32_t kTicksCamaraCorta = 30, kTicksCamaraLarga = 97;
constexpr float kDistanciaMinas2 = 10000.0f;

// Either switch freezes all three reserves where they stand, so they neither drain nor refill, and
// UpdateRetrato stops showing an exhausted character.
bool ReservasQuietas() {
    const EstadoPartida& p = GetEstadoPartida();
    return p.invulnerable || p.invulnerableProtas;
}

bool AbatidoRetrato(const Bicho* b) { return b->flagsEstado & (0x1 | 0x20); }

// Motor states in which the grip drains. State 43 counts only while the interface record carries
// mark 0x20000; the others count unconditionally.
bool EstadoQueAgarra(uint32_t estado, uint32_t flagsMarca) {
    switch (estado) {
        case 2:
        case 3:
        case 20:
        case 22:
        case 30:
        case 36:
        case 37:
        case 41: return true;
        case 43: return (flagsMarca & 0x20000) != 0;
        default: return false;
    }
}

// One tick of a reserve: drains by one to 0 or refills by one up to its top.
float PasoReserva(float valor, bool drena, float tope) {
    // The last step lands on exactly 0, which the callers' empty tests rely on: 1.4 goes to 0.4
    // and then to 0.0, never below.
    if (drena) return valor > 1.0f ? valor - 1.0f : 0.0f;
    // A value at or above its top comes back unchanged, so a reserve held at -1.0 with a top of
    // -1.0 stays there instead of creeping upwards.
    if (valor >= tope) return valor;
    // The last refill step is cut to the top: 9.5 with a top of 10 gives 10, not 10.5.
    return valor + 1.0f < tope ? valor + 1.0f : tope;
}

} // namespace

void ComporUsuario::MarcaEspecial() {
    if (!bicho) return;
    const char* nombre = bicho->GetNombreToken();
    // Tokens match without regard to case; a character without a token matches none and gets only
    // the captive marks below.
    auto es = [nombre](const char* n) { return nombre && IgualTextoSinCaso(nombre, n); };
    if (es("ESPIA")) {
        bicho->flagsVisibilidad |= 0x100;
        // The dummy keeps its own copy of this bit, so both must be set together.
        if (bicho->dummy) bicho->dummy->percepcion |= 0x100;
    } else if (es("RATERO")) {
        bicho->flagsEstado |= 0x400;
    } else if (es("VAZIRI")) {
        ClearDetectable();
        bicho->flagsVisibilidad |= 0x400000;
        bicho->flagsEstado |= 0x80000000u;
        // Both control bits go only when the description names no controlling character; with an
        // owner they stay as they were.
        if (!datosInicio || !datosInicio->dueno[0]) bicho->flagsControl &= ~(0x1u | 0x10u);
    } else if (es("RARUVU")) {
        ClearDetectable();
        bicho->flagsPersonaje |= 0x1000;
    }
    // Independent of the name branches above, so a special character can also start as a captive.
    // Tortured and tied have separate bits and may both be set; either one hides the character.
    if (empiezaTorturado || empiezaAtado) {
        if (empiezaTorturado) bicho->flagsCautivo |= 0x4;
        if (empiezaAtado) bicho->flagsCautivo |= 0x20;
        ClearDetectable();
        bicho->flagsEstado |= kCautivoOculto;
    }
}

// Callers come here only on ticks when their reserve is empty. The first call hits at once and
// sets the wait to 5, the next five calls count it down and the seventh hits again: ticks 0, 6,
// 12. Breath and cold share this one counter, and refilling a reserve does not reset it here.
void ComporUsuario::ImpactoCondicion(int32_t tipoPlantilla) {
    if (esperaImpacto > 0) {
        esperaImpacto--;
        return;
    }
    esperaImpacto = kEsperaImpacto;
    PlantillaOrden plantilla;
    plantilla.Set(tipoPlantilla);
    MensajeImpacto m;
    // The message points at a template on this stack frame, so it is valid only during the direct
    // Mensaje call below; a handler that needs it later must copy it.
    m.plantilla = &plantilla;
    m.pos[0] = bicho->pos[0];
    m.pos[1] = bicho->pos[1];
    m.pos[2] = bicho->pos[2];
    m.poligono = bicho->poligono;
    Mensaje(5, reinterpret_cast<intptr_t>(&m));
}

void ComporUsuario::UpdateAire() {
    if (!bicho || ReservasQuietas()) return;
    // As with grip and cold, -1.0 (a character without a breath value) never drowns.
    const float tope = GetValorDificultad(bicho);
    if (tope == -1.0f) return;
    // Without a drain the same step refills, so a character who surfaces or puts the suit on
    // recovers one unit a tick.
    const bool drena = bicho->tipoMotor == 6 && !(flagsUnidad & 0x20);
    aire = PasoReserva(aire, drena, tope);
    // The dog's breath drains like any other, but it takes no impact. Testing the drain as well
    // ends the impacts on the tick the character stops diving, even with the reserve still at 0.
    if (drena && aire <= 0.0f && GetIndiceComandoToken(bicho->GetNombreToken()) != kIndicePerro)
        ImpactoCondicion(kPlantillaAhogo);
}

void ComporUsuario::UpdateAgarre() {
    if (!bicho || ReservasQuietas()) return;
    // A top of -1.0 marks a character without a grip reserve: it never drains, and the step below
    // leaves its value alone.
    const bool drena = agarreMax != -1.0f && EstadoQueAgarra(bicho->tipoMotor, estadoInterfaz.p.flagsMarca);
    agarre = PasoReserva(agarre, drena, agarreMax);
    if (!drena) return;
    // An empty grip sends its message on every tick the hold lasts, with no wait between, and
    // skips the portrait and the interface notice.
    if (agarre <= 0.0f) {
        Mensaje(177, 0);
        return;
    }
    estadoInterfaz.humorRetrato = estadoInterfaz.gestoRetrato = 3;
    // Fires on the 26th draining tick and starts over. The count is not cleared when the hold
    // ends, so a later hold continues from it.
    if (++contadorAgarre > kTicksAvisoAgarre) {
        SelectBichoInterfaz(bicho, 8);
        contadorAgarre = 0;
    }
}

void ComporUsuario::UpdateFrio() {
    if (!bicho || ReservasQuietas()) return;
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(bicho->escenario) : nullptr;
    // The mask adds up to 0x1E0, so it includes bit 0x20, the suit that also spares the breath.
    // With no world or no scenario there is no cold, and the reserve refills.
    const bool drena = frioMax != -1.0f && e && e->frio && !(flagsUnidad & (0x80 | 0x160));
    frio = PasoReserva(frio, drena, frioMax);
    if (drena && frio <= 0.0f && GetIndiceComandoToken(bicho->GetNombreToken()) != kIndicePerro)
        ImpactoCondicion(kPlantillaFrio);
}

void ComporUsuario::UpdateRetrato() {
    if (!bicho) return;
    EstadoInterfazUnidad& e = estadoInterfaz;
    const bool agotado = !ReservasQuietas() && (aire <= 0.0f || frio <= 0.0f);
    const bool perro = GetIndiceComandoToken(bicho->GetNombreToken()) == kIndicePerro;
    // On difficulty 0, and for the dog on any difficulty, a downed character shows face 0 instead
    // of 7. An impact or an exhausted reserve changes only the gesture and leaves the mood.
    if (GetEstadoPartida().dificultad != 0 && !perro) {
        if (AbatidoRetrato(bicho))
            e.humorRetrato = e.gestoRetrato = 7;
        else if (impactoEsteTick || agotado)
            e.gestoRetrato = 4;
    } else if (AbatidoRetrato(bicho)) {
        e.humorRetrato = e.gestoRetrato = 0;
    } else if (impactoEsteTick || agotado) {
        e.gestoRetrato = 4;
    }
    // Must follow the choice above, since it replaces only a mood of 0; the gesture keeps its
    // value.
    if (e.humorRetrato == 0 && bicho->motor && bicho->motor->IsEstado21(ArgsMotor{})) e.humorRetrato = 6;
    e.nivelVida = GetNivelVida(bicho);
}

// A negative zone means no zone applies and detectability is left alone. Otherwise it is written
// every tick in both directions, so a ClearDetectable made elsewhere is undone here while the
// character is outside the zone. Without a mission there are no zones, and the character counts as
// outside.
void ComporUsuario::UpdateZonaTraje() {
    if (!bicho || zonaTraje < 0) return;
    const ListaZonasMapa* zonas = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr;
    const uint32_t situacion = estadoInterfaz.p.flagsSituacion;
    if (zonas && zonas->ContieneBicho(bicho, uint32_t(zonaTraje)) && !(situacion & (0x8000 | 0x20000)))
        ClearDetectable();
    else
        SetDetectable();
}

void ComporUsuario::UpdateTrampasPerro() {
    if (!bicho || !g_Mundo || GetIndiceComandoToken(bicho->GetNombreToken()) != kIndicePerro) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || (b->tipo != 39 && b->tipo != 40)) continue;
        const float dx = b->pos[0] - bicho->pos[0], dy = b->pos[1] - bicho->pos[1], dz = b->pos[2] - bicho->pos[2];
        // Positions are compared only within the same scenario. The limit is the square of 100
        // units and is exclusive: a mine offset by (60, 80, 0) gives exactly 10000 and hears 246.
        const bool cerca = b->escenario == bicho->escenario && dx * dx + dy * dy + dz * dz < kDistanciaMinas2;
        b->NotifyEvento(cerca ? 245 : 246, reinterpret_cast<intptr_t>(bicho));
    }
}

// Kinds 0 and 1 drop the current event before asking for the new one, so a refused request leaves
// the character with none. Kind 2 gives way instead: it needs no event on the character nor on
// whatever it is inside. Other kinds keep id -1 and change nothing.
void ComporUsuario::SetEventoDrama(Bicho* objetivo, int32_t tipo, int32_t) {
    ServiciosPartida* s = GetServiciosPartida();
    if (!s || !bicho) return;
    int32_t id = -1, ticks = 0;
    if (tipo == 0 || tipo == 1) {
        // A camera shot replaces whatever event the character has.
        QuitaEventoDrama();
        id = s->AddEventoCamara(bicho);
        ticks = tipo == 0 ? kTicksCamaraCorta : kTicksCamaraLarga;
    } else if (tipo == 2 && !dramaActivo && !s->HasEventoDrama(bicho) &&
               !(bicho->dentroDe && s->HasEventoDrama(bicho->dentroDe))) {
        id = s->AddEventoDrama(bicho, 5, objetivo);
        ticks = kTicksDrama;
    }
    if (id < 0) return;
    dramaActivo = 1;
    dramaEvento = id;
    dramaTicks = ticks;
}

void ComporUsuario::SetEventoDrama(const InfoCompPos& plano, int32_t tipo) {
    // The drama manager's camera event kind.
    constexpr int32_t kDramaCamara = 8;
    ServiciosPartida* s = GetServiciosPartida();
    // The kind is checked before the current event is removed, so an unsupported kind leaves a
    // running event untouched.
    if (!s || !bicho || (tipo != 0 && tipo != 1)) return;
    QuitaEventoDrama();
    const int32_t id = s->AddEventoCamaraPlano(bicho, plano, kDramaCamara);
    if (id < 0) return;
    dramaActivo = 1;
    dramaEvento = id;
    dramaTicks = tipo == 0 ? kTicksCamaraCorta : kTicksCamaraLarga;
}

void ComporUsuario::QuitaEventoDrama() {
    if (!dramaActivo) return;
    // The local state is cleared even when the services are gone, so the timer does not go on
    // counting for an event nobody holds.
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(dramaEvento);
    dramaActivo = 0;
    dramaEvento = -1;
    dramaTicks = 0;
}

void ComporUsuario::UpdateEventoDrama() {
    // The counter moves only while an event is active. A short shot set to 30 ticks is removed on
    // the 30th call.
    if (dramaActivo && --dramaTicks <= 0) QuitaEventoDrama();
}

void ComporUsuario::GetTextoAccion(char* texto, int32_t tamano) {
    if (!texto || tamano <= 0) return;
    const char* nombre =
        accionActual && accionActual->IsActiva() ? GetNombreAccion(accionActual->GetCodigo()) : nullptr;
    // Text longer than the buffer is cut and still terminated. An active action whose code has no
    // name also reads "Ninguna", while code 0 has an empty name and gives empty text.
    std::snprintf(texto, size_t(tamano), "%s", nombre ? nombre : "Ninguna");
}

namespace {

struct NecesidadTipo {
    uint32_t tipo;
    const char* nombre;
};
// Several types may share a name, but each type should appear once: the search stops at the first
// match, so a repeated type would never be reached.
constexpr NecesidadTipo kNecesidades[] = {
    {32, "CIZALLAS"},
    {29, "BOTIQUIN"},
    {95, "ARMARIOS"},
    {20, "CAJAS"},
    {43, "CAJAS"},
    {63, "CAJAS"},
    {79, "CAJAS"},
    {38, "DETECTOR_DE_MINAS"},
    {70, "ESCALA_PORTATIL"},
    {48, "GANZUA"},
    {42, "PRISMATICOS"},
    {57, "RADIO"},
    {86, "RATA"},
    {5, "SENYUELO"},
    {93, "SENYUELO"},
    {34, "SOPLETE"},
    {19, "TABACO"},
    {80, "UNIFORME_ALEMAN"},
    {23, "VEHICULO"},
    {24, "VEHICULO"},
    {11, "PISTOLA"},
    {36, "BAZOOKA"},
    {7, "BOMBA_ACTIVABLE"},
    {14, "CUCHILLO"},
    {37, "GRANADA"},
    {109, "GRANADA_GAS"},
    {12, "RIFLE_CORTO"},
    {13, "RIFLE_FRANCOTIRADOR"},
    {39, "MINA_ANTIPERSONAL"},
    {40, "MINA_ANTITANQUE"},
    {53, "POSTE"},
    {30, "ALEMANES"},
    {8, "ALEMANES"},
    {3, "ESCALA"},
    {54, "ESCALA"},
    {2, "PUERTA"},
    {52, "PUERTA"},
    {1, "VENTANA"},
    {56, "METRALLETA"},
    {51, "ESCONDITE"},
    {65, "ESCONDITE"},
    {28, "ALIADOS"},
    {17, "ARROJAR_BOTELLA"},
    {112, "ARROJAR_BOTELLA"},
    {77, "TRAMPA_GARFIO"},
    {55, "MOLOTOV"},
    {111, "BOMBA_HUMO"},
    {103, "BOMBA_HUMO"},
    {94, "LATA_COMIDA"},
    {35, "LANZALLAMAS"},
    {98, "NARCOTICOS"},
    {61, "ARPON"},
};

const char* NecesidadDeTipo(uint32_t tipo) {
    for (const NecesidadTipo& n : kNecesidades)
        if (n.tipo == tipo) return n.nombre;
    return nullptr;
}

} // namespace

const char* ComporUsuario::GetNombreNecesidad(const Bicho* objeto) {
    if (!objeto) return nullptr;
    const DatosEspecificos* d = objeto->datosTipo;
    // Costume kinds 1, 3 and 5 have names of their own; any other kind, or a costume without data,
    // falls through to the table's entry for type 80.
    if (objeto->tipo == 80 && d) {
        switch (d->palabras[0]) {
            case 1: return "TRAJE_BUCEO";
            case 3: return "SEDUCCION";
            case 5: return "FRIO";
            default: break;
        }
    }
    if (objeto->tipo == 16) {
        // A magazine: by the weapon it feeds.
        static constexpr uint32_t kArmas[8] = {0, 11, 13, 12, 56, 61, 0, 36};
        // The data word indexes the weapon types above: 3 gives type 12, hence "RIFLE_CORTO".
        // Missing data counts as 0, and 0, 6 or anything outside the array yields null.
        const int32_t arma = d ? d->palabras[2] : 0;
        return arma > 0 && arma < 8 && kArmas[arma] ? NecesidadDeTipo(kArmas[arma]) : nullptr;
    }
    return NecesidadDeTipo(objeto->tipo);
}
