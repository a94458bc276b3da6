// Video stream: the decoder's frames paced by the stream clock and copied into the target, its
// sound written ahead into a looping buffer of the sound device's mixer.
#include "EngineGrafico/GEVideoStream.h"

#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "Plataforma/DecodificadorVideo.h"
#include "Plataforma/MezcladorAudio.h"
#include "Plataforma/Reloj.h"
#include "Sonido/DispositivoSonido.h"
#include "utils/GestorFicheros.h"
#include "utils/RutasInstalacion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Null without an initialised sound device; the stream then plays its picture with no sound.
MezcladorAudio* Mezclador() {
    return g_DispositivoSonido && g_DispositivoSonido->IsInicializado() ? g_DispositivoSonido->GetMezclador() : nullptr;
}

// A name below a data folder: no drive, no leading separator, no ".." component.
bool NombreValido(const char* nombre) {
    // At most 259 characters, so the copy into nombre_ keeps its terminator.
    if (!nombre || !*nombre || std::strlen(nombre) >= size_t(GEVideoStream::kMaxRuta)) return false;
    if (nombre[0] == '\\' || nombre[0] == '/' || std::strchr(nombre, ':')) return false;
    const char* p = nombre;
    while (*p) {
        // Components end at either separator: "A\..\B" is refused at its second one, while "a..b"
        // passes because it is not exactly two dots.
        const char* fin = p + std::strcspn(p, "\\/");
        if (fin - p == 2 && p[0] == '.' && p[1] == '.') return false;
        p = *fin ? fin + 1 : fin;
    }
    return true;
}

// Data folder first, then the CD folder; empty when the name does not fit the path.
std::string RutaVideo(const char* nombre) {
    std::string ruta = g_GestorFicheros ? g_GestorFicheros->GetRutaCompleta(nombre) : std::string(nombre);
    // Without a file manager this stays false, so the CD folder is used when there is one and
    // otherwise the bare name.
    const bool enDatos = g_GestorFicheros ? g_GestorFicheros->OpenDisco(nombre) : false;
    if (!enDatos && g_RutasInstalacion) ruta = std::string(g_RutasInstalacion->GetDirCd()) + nombre;
    return ruta.size() < size_t(GEVideoStream::kMaxRuta) ? ruta : std::string();
}

constexpr int32_t kSegundosBufferSonido = 1;

} // namespace

GEVideoStream::GEVideoStream() = default;

GEVideoStream::~GEVideoStream() { Cierra(); }

void GEVideoStream::Reset() {
    // Closing keeps the device, the target and the ended flag, which are cleared here afterwards.
    Cierra();
    dispositivo_ = nullptr;
    destino_ = nullptr;
    loop_ = limite_ = terminado_ = pausado_ = destinoFrente_ = hayRect_ = false;
}

int GEVideoStream::Abre(GEDispositivoVideo* dispositivo, const char* nombre, GESuperficieMemoria* destino,
                        const GERectangulo* rect, uint32_t flags) {
    if (abierto_) Cierra();
    // Cierra leaves pausado_ and terminado_ as they were or set, so a new opening has to clear
    // them itself.
    loop_ = limite_ = terminado_ = pausado_ = destinoFrente_ = hayRect_ = hayFrame_ = false;
    dispositivo_ = dispositivo;
    destino_ = destino;
    loop_ = (flags & FLAG_LOOP) != 0;
    // A given target wins over FLAG_FRENTE.
    destinoFrente_ = !destino && (flags & FLAG_FRENTE) != 0;
    limite_ = (flags & FLAG_LIMITE) != 0;
    nombre_[0] = 0;
    if (!NombreValido(nombre)) return 1;
    std::snprintf(nombre_, sizeof(nombre_), "%s", nombre);
    const std::string ruta = RutaVideo(nombre);
    if (ruta.empty()) return 1;

    // Held locally until the frame surface is set, so a failed opening destroys the decoder and
    // leaves decodificador_ null.
    auto decodificador = std::make_unique<DecodificadorVideo>();
    MezcladorAudio* m = Mezclador();
    // ActualizaSonido copies samples without converting them, so the decoder is given the mixer's
    // own output rate.
    if (decodificador->Abre(ruta.c_str(), m ? m->GetFrecuenciaSalida() : 0) != 0) return 1;
    // Set once per opening, while Copia draws frame_ for each new picture: this relies on the
    // decoder keeping its frames at one address. Pixels are 5-6-5, hence two bytes per pixel in
    // the pitch.
    if (frame_.SetMemoria(const_cast<uint16_t*>(decodificador->GetFrame()), decodificador->GetAncho() * 2,
                          decodificador->GetAncho(), decodificador->GetAlto(), 16, 0xF800, 0x07E0, 0x001F) != 0)
        return 1;
    decodificador_ = std::move(decodificador);
    if (m && decodificador_->HaySonido()) {
        FormatoPcm f;
        f.frecuencia = m->GetFrecuenciaSalida();
        framesSonido_ = f.frecuencia * kSegundosBufferSonido;
        idSonido_ = m->CreaBuffer(f, framesSonido_ * f.BloqueAlineado());
        if (idSonido_) m->Play(idSonido_, true);
    }
    escrito_ = tocado_ = 0;
    ultimaPosicion_ = 0;
    SetRectDestino(rect);
    // The clock starts last, so the time spent opening the file does not count as stream time.
    inicio_ = PlataformaContador();
    abierto_ = true;
    return 0;
}

void GEVideoStream::ParaSonido() {
    if (!idSonido_) return;
    if (MezcladorAudio* m = Mezclador()) m->LiberaBuffer(idSonido_);
    idSonido_ = 0;
}

void GEVideoStream::Cierra() {
    // A stream closed while it plays reads as paused afterwards, until Abre or Reset clears the
    // flag.
    if (abierto_ && !pausado_) {
        pausado_ = true;
        momentoPausa_ = PlataformaContador();
    }
    ParaSonido();
    // The surface set on the decoder's frame is released before the decoder itself.
    frame_.Libera();
    decodificador_.reset();
    hayFrame_ = false;
    abierto_ = false;
}

int GEVideoStream::Pausa() {
    if (!decodificador_) return 0;
    // A second pause keeps the first moment, so Update later shifts the clock by the whole pause.
    if (!pausado_) momentoPausa_ = PlataformaContador();
    pausado_ = true;
    if (idSonido_)
        if (MezcladorAudio* m = Mezclador()) m->Stop(idSonido_);
    return 0;
}

void GEVideoStream::Rebobina() {
    if (!decodificador_) return;
    if (decodificador_->Rebobina() != 0) {
        terminado_ = true;
        return;
    }
    hayFrame_ = false;
    // While paused the start is the pause moment: the stream time reads 0, and still does after
    // Update shifts the start on resuming.
    inicio_ = pausado_ ? momentoPausa_ : PlataformaContador();
}

void GEVideoStream::SetRectDestino(const GERectangulo* rect) {
    hayRect_ = rect != nullptr;
    if (rect) rectDestino_ = *rect;
}

int32_t GEVideoStream::GetAnchoVideo() const { return decodificador_ ? decodificador_->GetAncho() : 0; }
int32_t GEVideoStream::GetAltoVideo() const { return decodificador_ ? decodificador_->GetAlto() : 0; }

int64_t GEVideoStream::Tiempo() const {
    const int64_t ahora = pausado_ ? momentoPausa_ : PlataformaContador();
    // Milliseconds: 25000000 ticks at 10000000 per second give 2500. The lower bound of 1 avoids a
    // division by zero.
    return (ahora - inicio_) * 1000 / std::max<int64_t>(PlataformaFrecuencia(), 1);
}

GESuperficieMemoria* GEVideoStream::GetDestino() {
    if (destino_) return destino_;
    if (!dispositivo_) return nullptr;
    if (destinoFrente_) return dispositivo_->GetFrente();
    // Null when the back buffer is not a memory surface; Copia then fails and Update ends the
    // stream.
    return dynamic_cast<GESuperficieMemoria*>(dispositivo_->GetTrasera());
}

GERectangulo GEVideoStream::GetRectDestino() const {
    const GESuperficieMemoria* d = const_cast<GEVideoStream*>(this)->GetDestino();
    const int32_t ancho = d ? d->GetAncho() : 0, alto = d ? d->GetAlto() : 0;
    // The whole target; the presented picture is the window's client area, taken as it is.
    GERectangulo r{0, 0, ancho, alto};
    if (hayRect_) r = rectDestino_;
    // The limit replaces the size of a given rectangle too. With a target 800 wide, x at 600 and a
    // video 320 wide, the width is 200; a result of 0 or less makes Copia draw nothing.
    if (limite_) {
        r.ancho = std::min(ancho - r.x, GetAnchoVideo());
        r.alto = std::min(alto - r.y, GetAltoVideo());
    }
    return r;
}

void GEVideoStream::Update() {
    if (!abierto_ || terminado_ || !decodificador_) return;
    if (pausado_) {
        // Calling Update is what resumes a paused stream; moving the start by the length of the
        // pause makes the clock go on where it stopped.
        inicio_ += PlataformaContador() - momentoPausa_;
        pausado_ = false;
        if (idSonido_)
            if (MezcladorAudio* m = Mezclador()) m->Play(idSonido_, true);
    }
    const int64_t t = Tiempo();
    // Decodes up to the frame that covers t, passing over late ones. With 40 ms frames and t at
    // 100, those at 0 and 40 are passed and the one at 80 stays, since 100 is below 120.
    while (!hayFrame_ || t >= decodificador_->GetTiempoFrame() + decodificador_->GetDuracionFrame()) {
        const int r = decodificador_->Siguiente();
        if (r == 0) {
            hayFrame_ = true;
            continue;
        }
        if (r < 0 || !loop_ || !hayFrame_) {
            // The end without a loop, a failure, or a file without frames.
            terminado_ = true;
            ParaSonido();
            return;
        }
        // The last frame shows once more; the next update starts again from the first.
        Rebobina();
        if (terminado_) {
            ParaSonido();
            return;
        }
        // Rebobina cleared hayFrame_, so the next Update decodes at least one frame whatever the
        // time.
        break;
    }
    ActualizaSonido();
    if (Copia() != 0) {
        terminado_ = true;
        ParaSonido();
    }
}

int GEVideoStream::Copia() {
    GESuperficieMemoria* d = GetDestino();
    if (!d) return 1;
    const GERectangulo r = GetRectDestino();
    if (r.ancho <= 0 || r.alto <= 0) return 0;
    // Under the limit the source is cut to the destination's size, so nothing is scaled; otherwise
    // the whole video is stretched.
    const int32_t sAncho = limite_ ? r.ancho : GetAnchoVideo();
    const int32_t sAlto = limite_ ? r.alto : GetAltoVideo();
    if (d->StretchBlt(r.x, r.y, r.ancho, r.alto, frame_, 0, 0, sAncho, sAlto) != 0) return 1;
    // The front picture was already presented, so the changed rectangle has to be presented again.
    if (destinoFrente_ && !destino_ && dispositivo_) dispositivo_->PresentaRect(r.x, r.y, r.ancho, r.alto);
    return 0;
}

void GEVideoStream::ActualizaSonido() {
    MezcladorAudio* m = Mezclador();
    if (!idSonido_ || !m || framesSonido_ <= 0) return;
    std::vector<int16_t>& cola = decodificador_->GetSonido();
    int32_t byte = 0;
    if (!m->GetPosicion(idSonido_, byte)) return;
    const int32_t posicion = (byte / 4) % framesSonido_;
    // The difference wraps with the buffer: from 47000 to 1000 in 48000 frames is 2000 played.
    // This holds while less than one buffer plays between two updates.
    tocado_ += (posicion - ultimaPosicion_ + framesSonido_) % framesSonido_;
    ultimaPosicion_ = posicion;
    // After a gap in the sound, writing resumes at the play position and not behind it.
    escrito_ = std::max(escrito_, tocado_);
    // Staying at most half a buffer ahead keeps the writing from running into the part still to be
    // played.
    const int64_t tope = tocado_ + framesSonido_ / 2;
    int64_t n = std::min<int64_t>(tope - escrito_, int64_t(cola.size() / 2));
    size_t tomado = 0;
    while (n > 0) {
        const int32_t en = int32_t(escrito_ % framesSonido_);
        const int32_t trozo = int32_t(std::min<int64_t>(n, framesSonido_ - en));
        m->Escribe(idSonido_, en * 4, cola.data() + tomado, trozo * 4);
        tomado += size_t(trozo) * 2;
        escrito_ += trozo;
        n -= trozo;
    }
    cola.erase(cola.begin(), cola.begin() + std::ptrdiff_t(tomado));
    // Silence after what is written, so a late refill never replays old sound.
    static const std::vector<int16_t> silencio(size_t(48000) * 2, 0);
    // escrito_ does not move here, so the next real samples overwrite this silence.
    for (int64_t p = escrito_; p < tope;) {
        const int32_t en = int32_t(p % framesSonido_);
        const int32_t trozo = int32_t(std::min<int64_t>({tope - p, framesSonido_ - en, int64_t(silencio.size() / 2)}));
        m->Escribe(idSonido_, en * 4, silencio.data(), trozo * 4);
        p += trozo;
    }
}
