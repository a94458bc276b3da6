// The voice, music, picture, fade and video commands of the briefing player.
#include "Pantalla/Briefing/ComandosSonido.h"

#include "EngineGrafico/GEVideoStream.h"
#include "Juego/Mision/TablaAliasNombres.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Pantalla/Caras/AspectosRetrato.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/GestorSonidosStream.h"
#include "Sonido/Musica.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/RutasInstalacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Runs the sound and picture side of a briefing. LeeTags checks and stores the script's values,
// Comienza opens the resource and hands the command to the player with AddEnCurso, and Actualiza
// sets terminando when the work is done. AlQuitar stops what still plays or shows, and Libera
// gives up what is left. Channel 6 is music and goes through the world's sound, while other voices
// use the plain stream functions. The music command and its fade share the player's musica
// pointer, and a preloaded video passes from one command to another through the player.
float VolumenOpcion(bool musica) {
    if (!g_Opciones) return 1.0f;
    return musica ? g_Opciones->volMusicaJuego : g_Opciones->volBriefing;
}

GestorSndFis* SonidoMundo() { return g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr; }

// A missing tag gives an empty string, which the callers treat as no name.
std::string Texto(const NodoMsb& p, const char* tag) {
    char b[256];
    p.GetCadenaTag(tag, b, sizeof b, "");
    return b;
}

// A sequence of a face in the game screen's sequence library; without one every face has
// sequence 0 only.
int32_t SecuenciaCara(int32_t cara, const char* nombre) {
    const LibreriaSecuencias3d* l = g_SupraInterfaz ? g_SupraInterfaz->secuencias3d.get() : nullptr;
    return l && l->IsCargada() ? l->Find(cara, nombre) : 0;
}

// A screen coordinate or size from data, kept where rectangle sums cannot overflow.
int32_t Pixeles(float v) { return std::clamp(TruncaFloatMsb(v), -kMaxPixeles, kMaxPixeles); }

} // namespace

// ---- voices and music ----

int CBVoz::LeeTags(const NodoMsb& p) {
    // Every field goes back to its default first, so a read that stops early leaves no path or
    // face from an earlier one.
    stream = 0;
    ruta.clear();
    cara = kSinCara;
    secuenciaHabla = secuenciaMantener = -1;
    ticksMantener = 20;
    tieneCara = false;
    const std::string fichero = Texto(p, "FILE");
    if (fichero.empty()) return 1;
    char esp[256];
    p.GetCadenaTag("ESP", esp, sizeof esp, "");
    const std::string carpeta = TablaAliasNombres::Find(esp);
    // The folder counts towards the path limit: with a folder of 20 characters, 239 of the 259 are
    // left for the file name.
    const int32_t resto = kMaxRutaVoz - int32_t(carpeta.size());
    if (!IsNombreRutaSeguro(fichero.c_str(), resto)) return 1;
    ruta = carpeta + fichero;
    if (const NodoMsb* a = p.FindTag("ANIM_CARA")) {
        char nombre[256];
        a->CopyCadena(nombre, sizeof nombre);
        cara = GetIdAspectoRetrato(nombre);
        char sec[256];
        // Without tags of its own the face talks with HABLAR during the voice and rests with
        // QUIETO afterwards.
        p.GetCadenaTag("ANIM_SEC", sec, sizeof sec, "HABLAR");
        secuenciaHabla = SecuenciaCara(cara, sec);
        p.GetCadenaTag("ANIM_SEC_MANTENER", sec, sizeof sec, "QUIETO");
        secuenciaMantener = SecuenciaCara(cara, sec);
        ticksMantener = p.GetIntTag("TIME_MANTENER_CARA", 20);
        // MANTENER_CARA wins over TIME_MANTENER_CARA: -1 is not 0, so AlQuitar keeps the face and
        // does not remove it.
        if (p.GetBoolTag("MANTENER_CARA", false)) ticksMantener = -1;
        tieneCara = cara != kSinCara;
    }
    return 0;
}

void CBVoz::Comienza() {
    if (canal == 6) {
        GestorSndFis* s = SonidoMundo();
        stream = s ? s->PlayStream(ruta.c_str(), VolumenOpcion(true)) : 0;
        // Published so that a later music fade can find this command; Libera takes the pointer
        // back.
        reproductor->musica = this;
    } else {
        stream = PlayStream(ruta.c_str(), VolumenOpcion(false));
    }
    // The new face shows before the voice it replaces on this channel ends.
    if (tieneCara) reproductor->SetCara(cara, secuenciaHabla, secuenciaMantener, -1);
    reproductor->AddEnCurso(this);
}

void CBVoz::Actualiza() {
    // A voice ends when its stream stops sounding. Music is not asked: it runs until something
    // sets stream to 0, as the end of a music fade does. A stream that failed to start is 0 and
    // ends the command on its first update.
    const bool sigue = stream != 0 && (canal == 6 || IsSonandoStream(stream));
    if (!sigue) terminando = true;
}

// Setting stream to 0 makes a second call harmless, which is needed because AlQuitar and Libera
// both come through here.
void CBVoz::ParaStream() {
    if (stream == 0) return;
    if (canal == 6) {
        if (GestorSndFis* s = SonidoMundo()) s->StopStream(stream);
    } else {
        StopStream(stream);
    }
    stream = 0;
}

void CBVoz::AlQuitar() {
    ParaStream();
    if (!tieneCara || !reproductor) return;
    // A value other than 0 becomes the player's remaining face time, 20 by default; 0 takes the
    // face away at once.
    if (ticksMantener != 0)
        reproductor->ticksCara = ticksMantener;
    else
        reproductor->QuitaCara();
}

void CBVoz::Pausa() {
    if (stream == 0) return;
    if (canal == 6) {
        if (GestorSndFis* s = SonidoMundo()) s->PausaStream(stream);
    } else {
        PausaMusica(stream);
    }
}

void CBVoz::Reanuda() {
    if (stream == 0) return;
    if (canal == 6) {
        if (GestorSndFis* s = SonidoMundo()) s->ReanudaStream(stream);
    } else {
        ReanudaMusica(stream);
    }
}

void CBVoz::Libera() {
    ParaStream();
    // Cleared only while it still points here, since newer music may have taken the place.
    if (reproductor && reproductor->musica == this) reproductor->musica = nullptr;
    ruta.clear();
    ComandoEnCurso::Libera();
}

// The fade starts from the music volume in the options and remembers the music current at this
// moment, so music started later is not faded by it.
void CBFundidoMusica::Comienza() {
    volumen = VolumenOpcion(true);
    musica = reproductor->musica;
    reproductor->AddEnCurso(this);
}

void CBFundidoMusica::Actualiza() {
    if (volumen > 0.0f) {
        // Each update takes off 0.025, so a start at 1.0 needs about 40 updates to fall silent and
        // one at 0.5 about 20. The max keeps the volume from going below 0.
        volumen = std::max(volumen - 0.025f, 0.0f);
        if (musica && musica->canal == 6 && musica->stream != 0) {
            // While the game runs, the stream is set by its id in the world's sound; otherwise the
            // volume is set by file name in the stream manager.
            if (reproductor->juegoCorre) {
                if (GestorSndFis* s = SonidoMundo()) s->SetVolumenStream(musica->stream, volumen);
            } else if (g_GestorSonidosStream) {
                g_GestorSonidosStream->SetVolumenPorNombre(musica->ruta.c_str(), volumen);
            }
        }
        return;
    }
    // Reached on the update after the volume got to 0, or on the first one if the option was
    // already 0. Clearing the music's stream also makes CBVoz::Actualiza end the music command.
    terminando = true;
    if (musica && musica->stream != 0) {
        if (GestorSndFis* s = SonidoMundo()) s->StopStream(musica->stream);
        musica->stream = 0;
    }
}

// ---- picture ----

CBImagen::CBImagen() : ComandoEnCurso(20) {}
CBImagen::~CBImagen() = default;

int CBImagen::LeeTags(const NodoMsb& p) {
    LiberaImagen();
    lib = Texto(p, "LIB");
    bmp = Texto(p, "BMP");
    dirMision = p.GetBoolTag("DIRMIS", false);
    return 0;
}

// The library is loaded at the start of the command, not when the script is read. If a name or the
// mission folder is missing, or the load fails, the command still takes its channel and draws
// nothing.
void CBImagen::Comienza() {
    const char* dir = g_SupraInterfaz ? g_SupraInterfaz->GetDirectorioMision() : "";
    if (!lib.empty() && !bmp.empty() && dir && *dir) {
        // DIRMIS chooses the mission's own folder over the shared briefing folder.
        std::string ruta = dirMision ? std::string("DATA\\MISIONES\\") + dir + "\\" : "DATA\\BRIEFING\\";
        const int32_t resto = kMaxRutaVoz - int32_t(ruta.size());
        if (IsNombreRutaSeguro(lib.c_str(), resto)) {
            ruta += lib;
            libreria = std::make_unique<GELibreriaGrafica>();
            if (libreria->Carga(ruta.c_str()) == 0)
                imagen = libreria->GetBitmap(bmp.c_str());
            else
                libreria.reset();
        }
    }
    reproductor->AddEnCurso(this);
}

void CBImagen::DrawEnCurso(GEAreaDibujo& area) {
    if (imagen) area.DrawBitmap(0, 0, imagen);
}

// The bitmap belongs to the library, so the pointer is dropped before the library goes.
void CBImagen::LiberaImagen() {
    imagen = nullptr;
    libreria.reset();
}

void CBImagen::Libera() {
    LiberaImagen();
    lib.clear();
    bmp.clear();
    ComandoEnCurso::Libera();
}

// ---- fade ----

int CBFundido::LeeTags(const NodoMsb& p) {
    ticks = p.GetIntTag("TICKS", 30);
    inicio = p.GetFloatTag("INI", 0.0f);
    fin = p.GetFloatTag("FIN", 1.0f);
    mantener = p.GetBoolTag("MANTENER", false);
    // Written as a negated test so that a NaN also becomes 0.
    if (!(inicio >= 0.0f)) inicio = 0.0f;
    if (fin > 1.0f) fin = 1.0f;
    // A fade never runs downwards: INI 1 with FIN 0 becomes a constant 0. A negative FIN pulls the
    // start below 0 too, and GetFactor clamps that when drawing.
    if (inicio > fin) inicio = fin;
    rgb[0] = rgb[1] = rgb[2] = 0;
    // The colour stays black unless the list has exactly three elements.
    if (const NodoMsb* l = p.FindTag("RGB"); l && l->GetNumElementos() == 3)
        for (int32_t i = 0; i < 3; i++) rgb[i] = l->GetElemento(i)->GetInt();
    contador = 0;
    return 0;
}

void CBFundido::Comienza() {
    contador = 0;
    reproductor->AddEnCurso(this);
}

void CBFundido::Actualiza() {
    // With no ticks the fade is at its end value from the start.
    if (ticks <= 0) {
        if (!mantener) terminando = true;
        return;
    }
    // Counting stops at ticks, so with MANTENER the fade stays at its end value and the command
    // keeps running. Without it, the update that reaches ticks also ends the command.
    if (contador < ticks && ++contador == ticks && !mantener) terminando = true;
}

// Linear from inicio to fin: with 30 ticks from 0 to 1, a count of 15 gives 0.5. The result is
// clamped to 0 to 1, and a NaN becomes 0.
float CBFundido::GetFactor() const {
    float f = ticks > 0 ? float(contador) / float(ticks) * (fin - inicio) + inicio : fin;
    if (!(f >= 0.0f)) f = 0.0f;
    return std::min(f, 1.0f);
}

// Packs the colour as 16-bit 5-6-5 with red on top. For example (255, 128, 0) gives 0xF800 +
// 0x0400 + 0 = 0xFC00. The masks drop the low bits that do not fit and anything above 8 bits.
uint32_t CBFundido::GetColor() const {
    const uint32_t r = uint32_t(rgb[0]) & 0xF8u, g = uint32_t(rgb[1]) & 0xFCu, b = uint32_t(rgb[2]) & 0xFFu;
    return (r << 8) | (g << 3) | (b >> 3);
}

void CBFundido::DrawEnCurso(GEAreaDibujo& area) { area.Atenua(GetFactor(), GetColor()); }

// ---- video ----

int LeeParametrosVideo(const NodoMsb& p, ParametrosVideo& v) {
    // Starts from defaults so that values of an earlier read cannot mix with this one.
    v = ParametrosVideo{};
    v.fichero = Texto(p, "FILE");
    if (v.fichero.empty() || !IsNombreRutaSeguro(v.fichero.c_str(), kMaxNombreVideo)) return 1;
    if (const NodoMsb* l = p.FindTag("POS")) {
        // POS may be left out, which means the origin, but a list of the wrong length refuses the
        // whole command.
        if (l->GetNumElementos() != 2) return 1;
        v.x = Pixeles(l->GetElemento(0)->GetFloat());
        v.y = Pixeles(l->GetElemento(1)->GetFloat());
    }
    if (const NodoMsb* l = p.FindTag("TAM")) {
        if (l->GetNumElementos() != 2) return 1;
        v.ancho = Pixeles(l->GetElemento(0)->GetFloat());
        v.alto = Pixeles(l->GetElemento(1)->GetFloat());
        v.conTamano = true;
    }
    return 0;
}

std::unique_ptr<GEVideoStream> AbreVideoBriefing(const ParametrosVideo& v) {
    const std::string ruta = "DATA\\WOFIP\\" + v.fichero;
    auto video = std::make_unique<GEVideoStream>();
    // With a size the video is stretched to the rectangle; without, it keeps its own at (x, y).
    const GERectangulo r{v.x, v.y, v.conTamano ? v.ancho : 0, v.conTamano ? v.alto : 0};
    const uint32_t flags = v.conTamano ? 0u : uint32_t(GEVideoStream::FLAG_LIMITE);
    // The device comes from a hook that may not be set; Abre then gets a null device.
    GEDispositivoVideo* d =
        ReproductorBriefing::s_DispositivoVideo ? ReproductorBriefing::s_DispositivoVideo() : nullptr;
    if (video->Abre(d, ruta.c_str(), nullptr, &r, flags) != 0) return nullptr;
    return video;
}

CBVideo::CBVideo() : ComandoEnCurso(15) {}
CBVideo::~CBVideo() = default;

int CBVideo::LeeTags(const NodoMsb& p) {
    video.reset();
    framesDibujados = 0;
    precargado = p.GetBoolTag("PRECARGADO", false);
    // A preloaded video needs no FILE or window here, because CBPrecargaVideo has read them
    // already.
    if (precargado) return 0;
    return LeeParametrosVideo(p, parametros);
}

void CBVideo::Comienza() {
    // Moving takes the video out of the player, so a second PRECARGADO command without a new
    // preload finds none and ends on its first update.
    if (precargado)
        video = std::move(reproductor->videoPrecargado);
    else
        video = AbreVideoBriefing(parametros);
    reproductor->AddEnCurso(this);
}

void CBVideo::Actualiza() {
    // A video that could not be opened is null and ends the command here, so a missing file does
    // not hold the channel.
    if (!video || (video->IsAbierto() && video->IsTerminado())) terminando = true;
}

// The video moves on from the draw call, not from Actualiza, so its progress follows the drawing.
// The area is not used.
void CBVideo::DrawEnCurso(GEAreaDibujo&) {
    if (!video || !video->IsAbierto()) return;
    video->Update();
    framesDibujados++;
}

// Only pauses; the stream itself stays open until Libera or the next LeeTags.
void CBVideo::AlQuitar() {
    if (video) video->Pausa();
}

void CBVideo::Libera() {
    video.reset();
    parametros = ParametrosVideo{};
    ComandoEnCurso::Libera();
}

int CBPrecargaVideo::LeeTags(const NodoMsb& p) { return LeeParametrosVideo(p, parametros); }

void CBPrecargaVideo::Comienza() {
    // Works on a copy, so the size read from the script stays in parametros.
    ParametrosVideo propio = parametros;
    propio.conTamano = false; // a preloaded video keeps its own size
    std::unique_ptr<GEVideoStream> v = AbreVideoBriefing(propio);
    if (v) v->Pausa();
    // Ownership goes to the player, where a CBVideo with PRECARGADO picks it up. A failed open
    // passes null.
    reproductor->SetVideoPrecargado(std::move(v));
}
