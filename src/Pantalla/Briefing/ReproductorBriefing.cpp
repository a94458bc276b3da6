// The briefing player and its flow, wait and game-control commands.
#include "Pantalla/Briefing/ReproductorBriefing.h"

#include "EngineGrafico/GEVideoStream.h"
#include "Pantalla/Briefing/ComandosBriefing.h"
#include "Pantalla/Briefing/ComandosSonido.h"
#include "Pantalla/Briefing/ComandosVisor.h"
#include "Pantalla/Briefing/EscenaInterludio.h"
#include "Pantalla/Caras/AnimacionCara.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/AmbientesEscenarios.h"
#include "Sonido/DispositivoSonido.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"
#include "utils/RutasInstalacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Turns a script document into a list of commands and steps through them one tick at a time.
// Loading maps each row's keyword to a command object, lets it read its parameters, and resolves
// jump labels to command positions. Each Update starts the current command, asks it whether it
// still has work, and moves on when it and its timer are done. Commands that outlast their own
// step go into a second list of running commands, at most one per channel, which wait and stop
// commands address by channel number. Jumps only record a target that the next move consumes. The
// running list and the current command are plain pointers into the owned command list, so both
// must be emptied before that list is cleared.
int32_t CodigoCuatroLetras(const char* texto) {
    uint32_t c = 0;
    if (!texto) return 0;
    // The first character goes in the top byte and absent ones stay zero: "AB" gives 0x41420000.
    // Characters after the fourth are ignored, so "EVENTO1" and "EVENTO2" yield the same code.
    for (int i = 0; i < 4 && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return int32_t(c);
}

// A negative limit is refused before the cast, since as a size_t it would turn into a huge one.
bool IsNombreRutaSeguro(const char* nombre, int32_t maxLongitud) {
    return maxLongitud >= 0 && NombreRelativoSeguro(nombre, size_t(maxLongitud));
}

namespace {

// Returns zero for equal texts, otherwise the difference of the first unequal upper-cased
// characters. The uint8_t casts matter because toupper is undefined for negative char values such
// as accented letters.
int ComparaSinCaso(const char* a, const char* b) {
    for (;; a++, b++) {
        const int x = std::toupper(uint8_t(*a)), y = std::toupper(uint8_t(*b));
        if (x != y || !x) return x - y;
    }
}

const NodoMsb* Tag(const NodoMsb& p, const char* tag) { return p.FindTag(tag); }

// The text passes through a 256-byte buffer, so callers cannot count on longer values arriving
// whole. Where a tag is mandatory they test it with Tag first.
std::string TextoTag(const NodoMsb& p, const char* tag) {
    char b[256];
    p.GetCadenaTag(tag, b, sizeof b, "");
    return b;
}

// Null when there is no world or the world has no mission, so each caller has to check it.
Mision* MisionActual() { return g_Mundo ? g_Mundo->mision : nullptr; }

} // namespace

// ---- commands ----

int ComandoBriefing::Init(ReproductorBriefing* r, const NodoMsb* parametros) {
    // Earlier state is released first. The player and the timer are then set before LeeTags runs,
    // because jump commands look up labels through the player and CBEspera copies the timer there.
    Libera();
    reproductor = r;
    timer = parametros ? parametros->GetIntTag("TIMER", 0) : 0;
    cuenta = 0;
    comenzado = false;
    cargado = true;
    static const struct Vacio : NodoMsb {
        void Vuelca(int32_t, int32_t) const override {}
    } vacio;
    if (LeeTags(parametros ? *parametros : vacio) != 0) cargado = false;
    return cargado ? 0 : 1;
}

// The player receives a plain pointer; the command stays owned by the command list.
void ComandoEnCurso::Comienza() { reproductor->AddEnCurso(this); }

// Returns false when the command should leave the running list. Once terminando is set, the count
// keeps it there a little longer: with cuentaPermanencia at 3, the tick that sets the flag leaves
// 2, the next leaves 1, and the third reaches 0 and removes it. A count of 0 or 1 removes it in
// the same tick.
bool ComandoEnCurso::PasoEnCurso() {
    Actualiza();
    if (!terminando) return true;
    return --cuentaPermanencia > 0;
}

int CBEspera::LeeTags(const NodoMsb&) {
    contador = timer;
    avisado = false;
    return 0;
}

// Both counters change together: Update tests cuenta, while a channel 1 wait tests contador, and
// either one left high would hold the script.
void CBEspera::SetCuenta(int32_t c) {
    cuenta = c;
    contador = c;
}

// Returns true while the script must stay on this wait. A wait on an idle channel returns false at
// once, so it costs no tick.
bool CBEspera::Paso() {
    // Channel 1 is a plain timer that nothing plays on. With TIMER 3 the calls leave 2, 1 and 0,
    // so the third one releases the wait, in step with the cuenta test in Update.
    if (canal == 1) return --contador > 0;
    const bool red = ReproductorBriefing::s_EnRed && ReproductorBriefing::s_EnRed();
    // In a network game these channels wait in three stages: until the channel is idle, then one
    // ready request, then until continua is set from outside. The avisado flag keeps the request
    // from being sent every tick.
    if (red && (canal == 2 || canal == 3 || canal == 4 || canal == 5 || canal == 15)) {
        if (reproductor->IsEnCurso(canal)) return true;
        if (!avisado) {
            avisado = true;
            if (ReproductorBriefing::s_PideListo) ReproductorBriefing::s_PideListo();
            return true;
        }
        const bool sigue = reproductor->continua;
        // The permission is consumed here, so that the next network wait needs one of its own.
        reproductor->continua = false;
        return !sigue;
    }
    return reproductor->IsEnCurso(canal);
}

void CBParaCanal::Comienza() { reproductor->TerminaCanal(canal); }

// The label becomes a command position now, because the label table exists only during loading. A
// missing ETIQ fails the command; an unknown label gives -1, which SaltaA ignores, so the script
// simply goes on to the next command.
int CBSalto::LeeTags(const NodoMsb& p) {
    if (!Tag(p, "ETIQ")) return 1;
    destino = reproductor->BuscaEtiqueta(TextoTag(p, "ETIQ").c_str());
    return 0;
}

void CBSalto::Comienza() { reproductor->SaltaA(destino); }

// ETIQ and END exclude each other. END true leaves destino at -1, which makes Escape finish the
// script; END false fails the command. With neither tag, or with an unknown label, destino is also
// -1.
int CBSaltoEscape::LeeTags(const NodoMsb& p) {
    const bool etiq = Tag(p, "ETIQ") != nullptr, fin = Tag(p, "END") != nullptr;
    destino = -1;
    if (etiq && fin) return 1;
    if (fin) return p.GetBoolTag("END", false) ? 0 : 1;
    if (etiq) destino = reproductor->BuscaEtiqueta(TextoTag(p, "ETIQ").c_str());
    return 0;
}

void CBSaltoEscape::Comienza() { reproductor->SetSaltoEscape(destino); }

int CBSaltoCondicional::LeeTags(const NodoMsb& p) {
    if (!Tag(p, "VAR") || !Tag(p, "GOTO_TRUE")) return 1;
    Mision* m = MisionActual();
    // The flag index is looked up at load time, so the mission must already exist then; otherwise
    // flag stays at -1 and the condition reads false for good.
    flag = m && m->GetFlags() ? m->GetFlags()->GetIndice(TextoTag(p, "VAR").c_str()) : -1;
    siCierto = reproductor->BuscaEtiqueta(TextoTag(p, "GOTO_TRUE").c_str());
    // Without GOTO_FALSE the value -1 means falling through to the next command.
    siFalso = Tag(p, "GOTO_FALSE") ? reproductor->BuscaEtiqueta(TextoTag(p, "GOTO_FALSE").c_str()) : -1;
    return 0;
}

void CBSaltoCondicional::Comienza() {
    // No mission or an unknown flag reads false.
    Mision* m = MisionActual();
    const bool cierto = flag >= 0 && m && m->GetFlags() && m->GetFlags()->GetValor(flag) != 0;
    if (cierto)
        reproductor->SaltaA(siCierto);
    else if (siFalso != -1)
        reproductor->SaltaA(siFalso);
}

int CBEsperaMensaje::LeeTags(const NodoMsb& p) {
    recibido = false;
    if (!Tag(p, "MENSAJE")) return 1;
    mensaje = TextoTag(p, "MENSAJE");
    return 0;
}

// The player passes messages to every loaded command, not just the current one, so a text that
// arrives before the script reaches this wait is still recorded. Case is ignored.
void CBEsperaMensaje::NotificaMensaje(const char* texto) {
    if (texto && ComparaSinCaso(texto, mensaje.c_str()) == 0) recibido = true;
}

// The count is cleared along with the flag, because Update holds a command while its count is
// above zero, whatever Paso answers.
void CBEsperaMensaje::Fuerza() {
    recibido = true;
    SetCuenta(0);
}

int CBEsperaEvento::LeeTags(const NodoMsb& p) {
    recibido = false;
    if (!Tag(p, "EVENTO")) return 1;
    // Events are compared as four-letter codes, so case matters here, unlike in message texts.
    codigo = CodigoCuatroLetras(TextoTag(p, "EVENTO").c_str());
    return 0;
}

void CBEsperaEvento::NotificaEvento(int32_t c) {
    if (c == codigo) recibido = true;
}

void CBEsperaEvento::Fuerza() {
    recibido = true;
    SetCuenta(0);
}

int CBLanzaEvento::LeeTags(const NodoMsb& p) {
    if (!Tag(p, "EVENTO")) return 1;
    codigo = CodigoCuatroLetras(TextoTag(p, "EVENTO").c_str());
    return 0;
}

// Without a mission the event is dropped silently.
void CBLanzaEvento::Comienza() {
    if (Mision* m = MisionActual()) m->LanzaEvento(codigo);
}

void CBRunJuego::Comienza() { reproductor->juegoCorre = valor; }

int CBDrawJuego::LeeTags(const NodoMsb& p) {
    paraSiempre = p.GetBoolTag("PARASIEMPRE", false);
    return 0;
}

// Turning drawing on calls the hook and silences the ambience sources. Turning it off normally
// only lowers the player's flag; the hook is told only when PARASIEMPRE was given.
void CBDrawJuego::Comienza() {
    reproductor->dibujaJuego = valor;
    AmbientesEscenarios* a = g_Mundo ? g_Mundo->ambientes : nullptr;
    if (valor) {
        if (ReproductorBriefing::s_DibujoJuego) ReproductorBriefing::s_DibujoJuego(true);
        if (a) a->ParaTodas();
    } else {
        if (paraSiempre && ReproductorBriefing::s_DibujoJuego) ReproductorBriefing::s_DibujoJuego(false);
        // The stopped sources start again at the ambience's next update.
    }
}

void CBSonidoOff::Comienza() {
    // Nothing is stopped while the game runs, so a script that wants silence needs RUNJUEGO_OFF
    // before SOUND_OFF.
    if (reproductor->juegoCorre) return;
    if (g_GestorSonidosStream) g_GestorSonidosStream->StopTodos();
    if (g_GestorSonidosStatic) g_GestorSonidosStatic->StopTodos();
}

void CBVolumenCero::Comienza() {
    if (!g_DispositivoSonido) return;
    // The volume has to be read before it is set to zero, or there would be nothing to restore.
    reproductor->volumenGuardado = g_DispositivoSonido->GetVolumen();
    g_DispositivoSonido->SetVolumen(0.0f);
}

void CBRestauraVolumen::Comienza() {
    // With no volume saved, GetVolumenGuardado returns the current one, so this call changes
    // nothing audible.
    if (g_DispositivoSonido) g_DispositivoSonido->SetVolumen(reproductor->GetVolumenGuardado());
}

void CBInvulnerable::Comienza() {
    if (valor && ReproductorBriefing::s_Invulnerable) ReproductorBriefing::s_Invulnerable();
}

void CBQuitaCara::Comienza() { reproductor->QuitaCara(); }

// ---- factory ----

namespace {

// Several keywords can share one class and differ only in their value, as the STARTGOTO and WAIT
// families do.
enum class Clase {
    Posicion,
    Escenario,
    Camara,
    Zoom,
    Formato,
    Viaje,
    Giro,
    Sigue,
    Voz,
    FundidoMusica,
    Imagen,
    Fundido,
    Video,
    PrecargaVideo,
    Interludio,
    Espera,
    ParaCanal,
    Salto,
    SaltoEscape,
    SaltoCondicional,
    EsperaMensaje,
    EsperaEvento,
    LanzaEvento,
    RunJuego,
    DrawJuego,
    SonidoOff,
    VolumenCero,
    RestauraVolumen,
    Invulnerable,
    QuitaCara,
};

// One row of the keyword table. The meaning of valor depends on clase: a channel number for start,
// wait and stop commands, on or off for the game switches, a format number for Formato. With
// sinCaso set, the keyword matches in either case; otherwise it must match exactly.
struct PalabraBriefing {
    const char* texto;
    Clase clase;
    int32_t valor;
    bool sinCaso;
};

// clang-format off
constexpr PalabraBriefing kPalabras[] = {
    {"SETPOS", Clase::Posicion, 0, false}, {"SETESCENARIO", Clase::Escenario, 0, false},
    {"SETCAMARA", Clase::Camara, 0, false}, {"SETZOOM", Clase::Zoom, 0, false},
    {"RUNJUEGO_ON", Clase::RunJuego, 1, false}, {"RUNJUEGO_OFF", Clase::RunJuego, 0, false},
    {"DRAWJUEGO_ON", Clase::DrawJuego, 1, false}, {"DRAWJUEGO_OFF", Clase::DrawJuego, 0, false},
    {"SOUND_OFF", Clase::SonidoOff, 0, false},
    {"SETVOLUMEN_CERO", Clase::VolumenCero, 0, false}, {"RESTOREVOLUMEN", Clase::RestauraVolumen, 0, false},
    {"SETINVULNERABLE_ON", Clase::Invulnerable, 1, false},
    {"STARTGOTO", Clase::Viaje, 8, false}, {"STARTGOTO1", Clase::Viaje, 9, false},
    {"STARTGOTO2", Clase::Viaje, 10, false}, {"STARTGOTO3", Clase::Viaje, 11, false},
    {"STARTGOTO4", Clase::Viaje, 12, false}, {"STARTGOTO5", Clase::Viaje, 13, false},
    {"STARTGOTO6", Clase::Viaje, 14, false},
    {"STARTGIRACAMARA", Clase::Giro, 19, false}, {"STARTSIGUEBICHO", Clase::Sigue, 17, false},
    {"STARTWAVE", Clase::Voz, 2, false}, {"STARTWAVE1", Clase::Voz, 3, false},
    {"STARTWAVE2", Clase::Voz, 4, false}, {"STARTWAVE3", Clase::Voz, 5, false},
    {"STARTWAVEM", Clase::Voz, 6, false}, {"STARTWAVEMFADEOUT", Clase::FundidoMusica, 7, false},
    {"STARTBMP", Clase::Imagen, 20, false}, {"STARTFADE", Clase::Fundido, 21, false},
    {"STARTVIDEO", Clase::Video, 15, false}, {"PRECARGAR_VIDEO", Clase::PrecargaVideo, 0, true},
    {"STARTINTERLUDIO", Clase::Interludio, 22, true},
    {"WAIT", Clase::Espera, 1, false}, {"WAITWAVE", Clase::Espera, 2, false},
    {"WAITWAVE1", Clase::Espera, 3, false}, {"WAITWAVE2", Clase::Espera, 4, false},
    {"WAITWAVE3", Clase::Espera, 5, false}, {"WAITWAVEMFADEOUT", Clase::Espera, 7, false},
    {"WAITGOTO", Clase::Espera, 8, false}, {"WAITGOTO1", Clase::Espera, 9, false},
    {"WAITGOTO2", Clase::Espera, 10, false}, {"WAITGOTO3", Clase::Espera, 11, false},
    {"WAITGOTO4", Clase::Espera, 12, false}, {"WAITGOTO5", Clase::Espera, 13, false},
    {"WAITGOTO6", Clase::Espera, 14, false}, {"WAITVIDEO", Clase::Espera, 15, false},
    {"WAITGIRACAMARA", Clase::Espera, 19, false}, {"WAITFADE", Clase::Espera, 21, false},
    {"WAITINTERLUDIO", Clase::Espera, 22, true},
    {"STOPBMP", Clase::ParaCanal, 20, false}, {"STOPFADE", Clase::ParaCanal, 21, false},
    {"STOPWAVEM", Clase::ParaCanal, 6, false},
    {"SETFORMATOESCRITORIO_UNO_0", Clase::Formato, 0, false}, {"SETFORMATOESCRITORIO_DOS_0", Clase::Formato, 1, false},
    {"SETFORMATOESCRITORIO_DOS_1", Clase::Formato, 2, false}, {"SETFORMATOESCRITORIO_TRES_0", Clase::Formato, 3, false},
    {"SETFORMATOESCRITORIO_TRES_1", Clase::Formato, 4, false}, {"SETFORMATOESCRITORIO_CUATRO_0", Clase::Formato, 6, false},
    {"SETFORMATOESCRITORIO_CUATRO_1", Clase::Formato, 7, false}, {"SETFORMATOESCRITORIO_CINCO_0", Clase::Formato, 8, false},
    {"SETFORMATOESCRITORIO_SEIS_0", Clase::Formato, 9, false}, {"SETFORMATOESCRITORIO_LIBRE", Clase::Formato, 10, true},
    {"WAITMENSAJETEXTO", Clase::EsperaMensaje, 0, true}, {"WAITEVENTO", Clase::EsperaEvento, 0, true},
    {"LANZAEVENTOINTENDENCIA", Clase::LanzaEvento, 0, true},
    {"IF_GOTO", Clase::SaltoCondicional, 0, true}, {"GOTO", Clase::Salto, 0, true},
    {"ON_ESC_GOTO", Clase::SaltoEscape, 0, true}, {"QUITAR_CARA", Clase::QuitaCara, 0, true},
};
// clang-format on
static_assert(sizeof kPalabras / sizeof kPalabras[0] == 69);

std::unique_ptr<ComandoBriefing> Crea(const PalabraBriefing& p) {
    switch (p.clase) {
        case Clase::Posicion: return std::make_unique<CBPosicion>();
        case Clase::Escenario: return std::make_unique<CBEscenario>();
        case Clase::Camara: return std::make_unique<CBCamara>();
        case Clase::Zoom: return std::make_unique<CBZoom>();
        case Clase::Formato: return std::make_unique<CBFormato>(p.valor);
        // The second argument is the journey's number counted from zero: STARTGOTO3 has channel 11
        // and gets 11 - 8 = 3.
        case Clase::Viaje: return std::make_unique<CBViaje>(p.valor, p.valor - 8);
        case Clase::Giro: return std::make_unique<CBGiro>();
        case Clase::Sigue: return std::make_unique<CBSigue>();
        case Clase::Voz: return std::make_unique<CBVoz>(p.valor);
        case Clase::FundidoMusica: return std::make_unique<CBFundidoMusica>();
        case Clase::Imagen: return std::make_unique<CBImagen>();
        case Clase::Fundido: return std::make_unique<CBFundido>();
        case Clase::Video: return std::make_unique<CBVideo>();
        case Clase::PrecargaVideo: return std::make_unique<CBPrecargaVideo>();
        case Clase::Interludio: return std::make_unique<CBInterludio>();
        case Clase::Espera: return std::make_unique<CBEspera>(p.valor);
        case Clase::ParaCanal: return std::make_unique<CBParaCanal>(p.valor);
        case Clase::Salto: return std::make_unique<CBSalto>();
        case Clase::SaltoEscape: return std::make_unique<CBSaltoEscape>();
        case Clase::SaltoCondicional: return std::make_unique<CBSaltoCondicional>();
        case Clase::EsperaMensaje: return std::make_unique<CBEsperaMensaje>();
        case Clase::EsperaEvento: return std::make_unique<CBEsperaEvento>();
        case Clase::LanzaEvento: return std::make_unique<CBLanzaEvento>();
        case Clase::RunJuego: return std::make_unique<CBRunJuego>(p.valor != 0);
        case Clase::DrawJuego: return std::make_unique<CBDrawJuego>(p.valor != 0);
        case Clase::SonidoOff: return std::make_unique<CBSonidoOff>();
        case Clase::VolumenCero: return std::make_unique<CBVolumenCero>();
        case Clase::RestauraVolumen: return std::make_unique<CBRestauraVolumen>();
        case Clase::Invulnerable: return std::make_unique<CBInvulnerable>();
        case Clase::QuitaCara: return std::make_unique<CBQuitaCara>();
    }
    // The switch has no default, so compilers can warn when a new Clase lacks its case; this
    // return serves only values outside the enum.
    return nullptr;
}

// A label row has an ETIQ tag and no plain elements. GOTO rows also use ETIQ, but their keyword
// counts as an element, so they are not mistaken for labels.
bool IsEtiqueta(const NodoMsb& n) { return n.GetNumElementos() == 0 && n.FindTag("ETIQ"); }

} // namespace

// Element 0 is the keyword and element 1, if present, holds the parameters. Returns null for a
// missing or unknown keyword; otherwise the command is appended and stays owned by the list.
ComandoBriefing* ReproductorBriefing::CreaComando(const NodoMsb& linea) {
    const NodoMsb* clave = linea.GetElemento(0);
    if (!clave) return nullptr;
    char palabra[256];
    clave->CopyCadena(palabra, sizeof palabra);
    for (const PalabraBriefing& p : kPalabras) {
        const bool igual = p.sinCaso ? ComparaSinCaso(palabra, p.texto) == 0 : std::strcmp(palabra, p.texto) == 0;
        if (!igual) continue;
        std::unique_ptr<ComandoBriefing> c = Crea(p);
        // The result of Init is deliberately not used to drop the command. One with bad parameters
        // stays in the list unloaded, which keeps label positions, counted beforehand, in line
        // with the commands.
        c->Init(this, linea.GetNumElementos() > 1 ? linea.GetElemento(1) : nullptr);
        comandos.push_back(std::move(c));
        return comandos.back().get();
    }
    return nullptr;
}

// ---- player ----

ReproductorBriefing::ReproductorBriefing() = default;
ReproductorBriefing::~ReproductorBriefing() { Clear(); }

int ReproductorBriefing::Load(const char* nombre) {
    // The running script is released before the new name is checked, so a refused or unreadable
    // file still leaves the player stopped.
    if (corriendo) {
        Libera();
        corriendo = false;
    }
    tieneEventoFin = false;
    eventoFin = 0;
    if (!IsNombreRutaSeguro(nombre, kMaxNombreBriefing) || !g_ParserMsb) {
        std::fprintf(stderr, "briefing: script name refused: %s\n", nombre ? nombre : "(null)");
        return 1;
    }
    const std::string ruta = std::string("DATA\\BRIEFING\\") + nombre;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr);
    if (!doc) {
        std::fprintf(stderr, "briefing: %s cannot be read\n", ruta.c_str());
        return 1;
    }
    const int r = LoadDocumento(doc->GetRaiz(), ruta.c_str());
    // The document goes away here, so commands must copy what they need from the nodes while
    // loading and keep no pointer to them.
    g_ParserMsb->FreeDocumento(doc);
    return r;
}

// Resets the player, builds the commands and sets corriendo only at the very end. Returns 0 on
// success; on failure everything built so far is released and 1 is returned. A root without LINEAS
// loads as an empty script, which finishes at its first Update.
int ReproductorBriefing::LoadDocumento(const NodoMsb* raiz, const char* origen) {
    if (corriendo) Libera();
    corriendo = juegoCorre = dibujaJuego = false;
    indice = salto = saltoEscape = -1;
    actual = nullptr;
    eventoFin = 0;
    tieneEventoFin = false;
    cara = kSinCara;
    secuenciaHabla = -1;
    ticksCara = 0;
    continua = false;
    // Negative marks that no volume has been saved.
    volumenGuardado = -1.0f;
    musica = nullptr;
    videoPrecargado.reset();
    animadorCara = std::make_unique<AnimacionCara>();
    if (AnimacionCara::IsOpcionCaras3d())
        animadorCara->Init(100, 100);
    else
        animadorCara->Init(70, 15);
    if (!raiz) {
        Libera();
        return 1;
    }
    if (const NodoMsb* ev = raiz->FindTag("EVENTO_AL_FINALIZAR")) {
        char b[256];
        ev->CopyCadena(b, sizeof b);
        tieneEventoFin = true;
        eventoFin = CodigoCuatroLetras(b);
    }
    bool ok = true;
    if (const NodoMsb* lineas = raiz->FindTag("LINEAS")) {
        const int32_t n = lineas->GetNumElementos();
        // Labels are collected in a pass of their own so that jumps can point forward. Each takes
        // the number of command rows before it, which is the position of the next command: for
        // WAIT, label A, SETPOS, label B, GOTO, A is 1 and B is 2.
        int32_t vistos = 0;
        for (int32_t i = 0; i < n; i++) {
            const NodoMsb* l = lineas->GetElemento(i);
            if (!l) continue;
            if (IsEtiqueta(*l)) {
                char b[256];
                l->GetCadenaTag("ETIQ", b, sizeof b, "");
                etiquetas.push_back({b, vistos});
            } else {
                vistos++;
            }
        }
        comandos.reserve(size_t(vistos));
        for (int32_t i = 0; i < n && ok; i++) {
            const NodoMsb* l = lineas->GetElemento(i);
            if (l && IsEtiqueta(*l)) continue;
            // An unknown keyword or an empty row rejects the whole script, unlike bad parameters,
            // which only disable their own command.
            if (!l || l->GetNumElementos() < 1 || !CreaComando(*l)) {
                char b[256] = "";
                if (l && l->GetElemento(0)) l->GetElemento(0)->CopyCadena(b, sizeof b);
                std::fprintf(stderr, "briefing %s: line %d has an unknown keyword \"%s\"\n", origen ? origen : "",
                             int(i + 1), b);
                ok = false;
            }
        }
        // Jumps hold positions by now. From here on BuscaEtiqueta finds nothing, so label lookups
        // belong in LeeTags.
        etiquetas.clear();
    }
    if (!ok) {
        Libera();
        return 1;
    }
    corriendo = true;
    return 0;
}

// The order matters: the current command ends and the running ones are taken off while their
// objects still exist, and only then is the owning list cleared. The end event is left alone, so
// it can still be read afterwards. Callers update corriendo themselves.
void ReproductorBriefing::Libera() {
    if (actual && actual->cargado) actual->Termina();
    actual = nullptr;
    while (!enCurso.empty()) QuitaEnCurso(0);
    comandos.clear();
    etiquetas.clear();
    indice = salto = -1;
    QuitaCara();
    musica = nullptr;
    animadorCara.reset();
}

// The entry is erased before AlQuitar is called, so during that call IsEnCurso already reports the
// channel as free.
void ReproductorBriefing::QuitaEnCurso(size_t i) {
    ComandoEnCurso* c = enCurso[i];
    enCurso.erase(enCurso.begin() + std::ptrdiff_t(i));
    c->AlQuitar();
}

void ReproductorBriefing::Stop() {
    if (corriendo) {
        Libera();
        corriendo = false;
    }
}

void ReproductorBriefing::Clear() {
    Stop();
    enCurso.clear();
}

// Ends the current command and picks the next; false when the script is past its end. A loaded
// command gets Termina, an unloaded one is just left.
bool ReproductorBriefing::SiguienteComando() {
    if (actual && actual->cargado) actual->Termina();
    actual = nullptr;
    if (indice == -1 && !comandos.empty()) {
        indice = 0;
    } else if (indice != -1 || comandos.empty()) {
        // A pending jump wins over the next position and is used up. With 5 commands, position 2
        // leads to 3, or to 4 if salto is 4. Position 4 leads to 5, where no command exists, and
        // further calls stay at 5.
        indice = salto != -1 ? salto : (indice < GetNumComandos() ? indice + 1 : indice);
        salto = -1;
    }
    if (indice >= 0 && indice < GetNumComandos()) actual = comandos[size_t(indice)].get();
    return actual != nullptr;
}

// Returns true when nothing is running or the script has reached its end. Reaching the end does
// not release anything: corriendo stays set and running commands stay listed until Stop or a new
// load.
bool ReproductorBriefing::Update() {
    // The countdown starts only from a positive value, so a face set with 0 ticks stays until
    // something removes or replaces it.
    if (animadorCara && cara != kSinCara && ticksCara > 0 && --ticksCara == 0) QuitaCara();
    if (!corriendo) return true;
    if (!actual && !SiguienteComando()) return true;
    for (;;) {
        ComandoBriefing* c = actual;
        if (!c->comenzado) {
            if (c->cargado) c->Comienza();
            c->comenzado = true;
            // Set after Comienza, so any count assigned during Comienza is overwritten by the
            // timer.
            c->cuenta = c->timer;
        }
        // An unloaded command runs the base step, since its own might rely on parameters that were
        // never read.
        const bool s = c->cargado ? c->Paso() : c->ComandoBriefing::Paso();
        c->cuenta--;
        // The command stays while it has work or its timer is above zero. With TIMER 3 and a step
        // that is done at once, the count goes 2, 1, 0 and the script moves on in the third tick;
        // with TIMER 0 it moves on in the first.
        if (s || c->cuenta > 0) break;
        // Asked before moving on, because SiguienteComando ends this command. A chaining command
        // lets the next one start in the same tick; otherwise that one waits for the next Update.
        const bool encadena = c->EncadenaSiguiente();
        if (!SiguienteComando()) return true;
        if (!encadena) break;
    }
    // Runs after the script step, so a command started in this tick also gets its first update in
    // it.
    ActualizaEnCurso();
    return false;
}

// The position does not advance after a removal, because the following entry has moved into the
// freed place.
void ReproductorBriefing::ActualizaEnCurso() {
    for (size_t i = 0; i < enCurso.size();) {
        if (enCurso[i]->PasoEnCurso())
            i++;
        else
            QuitaEnCurso(i);
    }
}

// Later drawing covers earlier: running commands in the order they were started, then the current
// command, then the face on top.
void ReproductorBriefing::Draw(GEAreaDibujo& area) {
    for (ComandoEnCurso* c : enCurso) c->DrawEnCurso(area);
    if (actual && actual->cargado) actual->Draw(area);
    if (animadorCara) animadorCara->Draw(area);
}

// Returns true when the script is to end, false when it continues at the target set by
// ON_ESC_GOTO. Only salto is set here; the move itself happens in a later Update.
bool ReproductorBriefing::Escape() {
    bool fin = false;
    if (saltoEscape == -1) {
        // One position past the last command, which SiguienteComando treats as the end. SaltaA
        // would refuse this value, so it is stored directly.
        salto = GetNumComandos();
        fin = true;
    } else {
        salto = saltoEscape < GetNumComandos() ? saltoEscape : -1;
    }
    while (!enCurso.empty()) QuitaEnCurso(0);
    // The current command is pushed to finish, since the jump takes effect only once Update leaves
    // it.
    if (actual) actual->Fuerza();
    // An escape target serves once; the next Escape ends the script unless another ON_ESC_GOTO has
    // run.
    saltoEscape = -1;
    return fin;
}

void ReproductorBriefing::NotificaMensaje(const char* texto) {
    for (auto& c : comandos)
        if (c->cargado) c->NotificaMensaje(texto);
}

void ReproductorBriefing::NotificaEvento(int32_t codigo) {
    for (auto& c : comandos)
        if (c->cargado) c->NotificaEvento(codigo);
}

void ReproductorBriefing::PausaEnCurso(bool pausa) {
    for (ComandoEnCurso* c : enCurso) {
        if (pausa)
            c->Pausa();
        else
            c->Reanuda();
    }
}

// Keeps at most one command per channel: a newcomer removes the one already there, which gets its
// AlQuitar first.
void ReproductorBriefing::AddEnCurso(ComandoEnCurso* c) {
    for (size_t i = 0; i < enCurso.size(); i++) {
        if (enCurso[i]->canal == c->canal) {
            QuitaEnCurso(i);
            break;
        }
    }
    // Cleared so that a command started again does not carry over its earlier ending.
    c->terminando = false;
    enCurso.push_back(c);
}

// A command that is ending but still within its cuentaPermanencia counts as running, so waits on
// its channel last until it is really removed.
bool ReproductorBriefing::IsEnCurso(int32_t canal) const {
    for (const ComandoEnCurso* c : enCurso)
        if (c->canal == canal) return true;
    return false;
}

// Removes the command at once, without its cuentaPermanencia. Stopping at the first match is
// enough, as a channel holds one command at most.
void ReproductorBriefing::TerminaCanal(int32_t canal) {
    for (size_t i = 0; i < enCurso.size(); i++) {
        if (enCurso[i]->canal == canal) {
            QuitaEnCurso(i);
            return;
        }
    }
}

// Returns -1 for a null or unknown name. Case is ignored, and of two labels with the same name the
// first one wins.
int32_t ReproductorBriefing::BuscaEtiqueta(const char* nombre) const {
    if (!nombre) return -1;
    for (const Etiqueta& e : etiquetas)
        if (ComparaSinCaso(e.nombre.c_str(), nombre) == 0) return e.indice;
    return -1;
}

// Positions out of range are ignored, which leaves any jump already pending in place.
void ReproductorBriefing::SaltaA(int32_t i) {
    if (i >= 0 && i < GetNumComandos()) salto = i;
}

// -1 is accepted and means that Escape ends the script. Other values out of range keep the
// previous target.
void ReproductorBriefing::SetSaltoEscape(int32_t i) {
    if (i == -1 || (i >= 0 && i < GetNumComandos())) saltoEscape = i;
}

// Asking for no face, or giving no speaking sequence, removes the current face. Otherwise
// ticksEspera is the number of Updates until it disappears.
void ReproductorBriefing::SetCara(int32_t c, int32_t habla, int32_t espera, int32_t ticksEspera) {
    if (c == kSinCara || habla == -1) {
        QuitaCara();
        return;
    }
    if (animadorCara) {
        // The speaking face at once, then its waiting face.
        animadorCara->PideConSiguiente(c, habla, 0, 0, 1, espera, 0, 0);
    }
    cara = c;
    secuenciaHabla = habla;
    ticksCara = ticksEspera;
}

// The remaining ticks are left as they are; Update ignores them while cara is kSinCara.
void ReproductorBriefing::QuitaCara() {
    if (animadorCara) animadorCara->Vacia();
    cara = kSinCara;
}

// Takes ownership. The earlier video is dropped even if the new one is null or not open, in which
// case none remains preloaded.
void ReproductorBriefing::SetVideoPrecargado(std::unique_ptr<GEVideoStream> video) {
    videoPrecargado.reset();
    if (video && video->IsAbierto()) videoPrecargado = std::move(video);
}

// A manager set on the player takes precedence over the interface's. The result can be null when
// neither exists.
GestorVisores* ReproductorBriefing::GetGestorVisores() const {
    if (gestorVisores) return gestorVisores;
    return g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
}

// Falls back to the device's current volume when none was saved, and to full volume when there is
// no device.
float ReproductorBriefing::GetVolumenGuardado() const {
    if (volumenGuardado >= 0.0f) return volumenGuardado;
    return g_DispositivoSonido ? g_DispositivoSonido->GetVolumen() : 1.0f;
}
