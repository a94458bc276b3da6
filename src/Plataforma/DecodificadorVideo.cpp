// Video files decoded through libavformat, libavcodec, libswscale and libswresample, reached
// through the functions opened when the first video plays.
#include "Plataforma/DecodificadorVideo.h"

#include "Plataforma/LibreriasVideo.h"
#include "Plataforma/Rutas.h"

#include <algorithm>

namespace {

// Only called while a decoder state holds the libraries.
const LibreriasVideo& F() { return *PlataformaLibreriasVideo(); }

// Frames larger than this are refused (the largest display mode is 1024 x 768).
constexpr int kLadoMaximo = 4096;
// Sound kept waiting for the player at most, in seconds; more is dropped.
constexpr int kSegundosSonidoMaximo = 4;

} // namespace

// Plays a video file by decoding it one picture at a time into a 5:6:5 buffer, while sound is
// gathered as interleaved 16-bit stereo. Abre builds a local state and hands it to e_ only when
// everything needed for pictures works, so a failed open leaves the decoder closed. Siguiente then
// reads packets and feeds both codecs until RecibeVideo yields a picture, with RecibeSonido
// filling sonido_ along the way. Rebobina returns to the start with the same codecs. F() is valid
// only while a state holds the libraries, so calls into them stay within a state's lifetime.
struct DecodificadorVideo::Estado {
    // The libraries, held while the decoder lives and let go after everything below is freed.
    struct Librerias {
        const LibreriasVideo* funciones = PlataformaAbreLibreriasVideo();
        Librerias() = default;
        Librerias(const Librerias&) = delete;
        Librerias& operator=(const Librerias&) = delete;
        ~Librerias() {
            if (funciones) PlataformaCierraLibreriasVideo();
        }
    } librerias;
    AVFormatContext* formato = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int indiceVideo = -1;
    int indiceAudio = -1;
    SwsContext* escala = nullptr;
    SwrContext* remuestreo = nullptr;
    AVPacket* paquete = nullptr;
    AVFrame* cuadro = nullptr;
    AVFrame* cuadroAudio = nullptr;
    int32_t frecuencia = 0;
    bool finLectura = false;

    // This body runs before the members are destroyed, so librerias still holds the libraries
    // during these calls. A state abandoned halfway through Abre also ends here: the free
    // functions accept pointers that are still null.
    ~Estado() {
        if (!librerias.funciones) return;
        F().sws_freeContext(escala);
        F().swr_free(&remuestreo);
        F().av_frame_free(&cuadro);
        F().av_frame_free(&cuadroAudio);
        F().av_packet_free(&paquete);
        F().avcodec_free_context(&video);
        F().avcodec_free_context(&audio);
        F().avformat_close_input(&formato);
    }
};

DecodificadorVideo::DecodificadorVideo() = default;
// Defined here because destroying e_ needs the complete Estado.
DecodificadorVideo::~DecodificadorVideo() = default;

bool DecodificadorVideo::IsAbierto() const { return e_ != nullptr; }
bool DecodificadorVideo::HaySonido() const { return e_ && e_->remuestreo; }

// Also the first step of Abre, so it must work with nothing open. The 40 ms left in duracionFrame_
// is the same fallback Abre uses when a stream gives no frame rate.
void DecodificadorVideo::Cierra() {
    e_.reset();
    ancho_ = alto_ = 0;
    frame_.clear();
    sonido_.clear();
    tiempoFrame_ = 0;
    duracionFrame_ = 40;
}

// Returns an opened codec context owned by the caller, or null. On failure avcodec_free_context
// also sets c to null, so the common return covers both outcomes.
static AVCodecContext* AbreCodec(AVFormatContext* f, int indice) {
    const AVCodecParameters* par = f->streams[indice]->codecpar;
    const AVCodec* codec = F().avcodec_find_decoder(par->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = F().avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    c->thread_count = 1;
    if (F().avcodec_parameters_to_context(c, par) < 0 || F().avcodec_open2(c, codec, nullptr) < 0)
        F().avcodec_free_context(&c);
    return c;
}

// Returns 0 on success and 1 on failure. Missing or unusable sound is no failure: the video then
// plays silent. A frecuenciaSonido of zero or less skips sound altogether.
int DecodificadorVideo::Abre(const char* rutaPrograma, int32_t frecuenciaSonido) {
    Cierra();
    if (!rutaPrograma || !*rutaPrograma) return 1;
    auto e = std::make_unique<Estado>();
    if (!e->librerias.funciones) return 1;
    const std::string real = PlataformaRutaReal(rutaPrograma);
    F().av_log_set_level(AV_LOG_ERROR);
    if (F().avformat_open_input(&e->formato, real.c_str(), nullptr, nullptr) < 0) return 1;
    if (F().avformat_find_stream_info(e->formato, nullptr) < 0) return 1;
    e->indiceVideo = F().av_find_best_stream(e->formato, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (e->indiceVideo < 0) return 1;
    e->video = AbreCodec(e->formato, e->indiceVideo);
    if (!e->video) return 1;
    const int ancho = e->video->width, alto = e->video->height;
    if (ancho <= 0 || alto <= 0 || ancho > kLadoMaximo || alto > kLadoMaximo || e->video->pix_fmt == AV_PIX_FMT_NONE)
        return 1;
    // Source and destination sizes are equal, so only the pixel format changes and point sampling
    // loses nothing to scaling.
    e->escala = F().sws_getContext(ancho, alto, e->video->pix_fmt, ancho, alto, AV_PIX_FMT_RGB565LE, SWS_POINT, nullptr,
                                   nullptr, nullptr);
    e->paquete = F().av_packet_alloc();
    e->cuadro = F().av_frame_alloc();
    e->cuadroAudio = F().av_frame_alloc();
    if (!e->escala || !e->paquete || !e->cuadro || !e->cuadroAudio) return 1;

    if (frecuenciaSonido > 0) {
        // Passing the video index makes the search prefer sound belonging to the same programme as
        // the chosen video.
        e->indiceAudio = F().av_find_best_stream(e->formato, AVMEDIA_TYPE_AUDIO, -1, e->indiceVideo, nullptr, 0);
        if (e->indiceAudio >= 0) e->audio = AbreCodec(e->formato, e->indiceAudio);
        if (e->audio && e->audio->ch_layout.nb_channels > 0 && e->audio->sample_rate > 0) {
            AVChannelLayout estereo = AV_CHANNEL_LAYOUT_STEREO;
            if (F().swr_alloc_set_opts2(&e->remuestreo, &estereo, AV_SAMPLE_FMT_S16, frecuenciaSonido,
                                        &e->audio->ch_layout, e->audio->sample_fmt, e->audio->sample_rate, 0,
                                        nullptr) < 0 ||
                F().swr_init(e->remuestreo) < 0)
                F().swr_free(&e->remuestreo);
        }
        // Keeps the rule that a sound codec exists only together with a working resampler.
        // Siguiente tests only e.audio before calling RecibeSonido, which uses the resampler
        // unchecked.
        if (!e->remuestreo) {
            F().avcodec_free_context(&e->audio);
            e->indiceAudio = -1;
        }
        e->frecuencia = frecuenciaSonido;
    }

    const AVStream* s = e->formato->streams[e->indiceVideo];
    AVRational tasa = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    // Milliseconds per frame, rounded and held between 1 and 1000: 25/1 gives 40, and 30000/1001
    // gives 33.
    duracionFrame_ =
        tasa.num > 0 && tasa.den > 0 ? std::clamp<int64_t>(F().av_rescale(1000, tasa.den, tasa.num), 1, 1000) : 40;
    ancho_ = ancho;
    alto_ = alto;
    frame_.assign(size_t(ancho) * size_t(alto), 0);
    e_ = std::move(e);
    return 0;
}

// Empties the sound codec of every frame it has ready, appending the converted samples to sonido_.
// Needs an open state with sound.
void DecodificadorVideo::RecibeSonido() {
    Estado& e = *e_;
    while (F().avcodec_receive_frame(e.audio, e.cuadroAudio) == 0) {
        // An upper bound in samples per channel, hence the doubling for stereo below. The buffer
        // grows by this bound and is then trimmed to what swr_convert really wrote, or back to its
        // old size if it failed.
        const int maximo = F().swr_get_out_samples(e.remuestreo, e.cuadroAudio->nb_samples);
        // Counted in single samples, both channels included: at 44100 Hz it is 44100 * 2 * 4 =
        // 352800. A frame whose bound would pass it is dropped whole, yet decoding goes on so that
        // the codec does not fill up.
        const size_t limite = size_t(e.frecuencia) * 2 * kSegundosSonidoMaximo;
        if (maximo > 0 && sonido_.size() + size_t(maximo) * 2 <= limite) {
            const size_t antes = sonido_.size();
            sonido_.resize(antes + size_t(maximo) * 2);
            uint8_t* salida = reinterpret_cast<uint8_t*>(sonido_.data() + antes);
            const int n =
                F().swr_convert(e.remuestreo, &salida, maximo,
                                const_cast<const uint8_t**>(e.cuadroAudio->extended_data), e.cuadroAudio->nb_samples);
            sonido_.resize(antes + size_t(std::max(n, 0)) * 2);
        }
        F().av_frame_unref(e.cuadroAudio);
    }
}

// 0 a frame was taken, 1 none is ready yet, -1 failure or the end of the decoder.
int DecodificadorVideo::RecibeVideo() {
    Estado& e = *e_;
    const int r = F().avcodec_receive_frame(e.video, e.cuadro);
    if (r == AVERROR(EAGAIN)) return 1;
    if (r < 0) return -1;
    // frame_ and the scaler were set up for the size found in Abre, so a picture of another size
    // would not fit them and is treated as a failure.
    if (e.cuadro->width != ancho_ || e.cuadro->height != alto_ || e.cuadro->format != e.video->pix_fmt) {
        F().av_frame_unref(e.cuadro);
        return -1;
    }
    uint8_t* destino[4] = {reinterpret_cast<uint8_t*>(frame_.data()), nullptr, nullptr, nullptr};
    // Rows are packed with no padding, two bytes a pixel: a width of 640 gives 1280 bytes.
    int pitch[4] = {ancho_ * 2, 0, 0, 0};
    F().sws_scale(e.escala, e.cuadro->data, e.cuadro->linesize, 0, alto_, destino, pitch);
    const int64_t pts = e.cuadro->best_effort_timestamp;
    const AVRational base = e.formato->streams[e.indiceVideo]->time_base;
    // Timestamps count in the stream's time base: with 1/90000, a value of 180000 becomes 2000 ms.
    // A picture without one is placed one frame duration after the previous.
    if (pts != AV_NOPTS_VALUE)
        tiempoFrame_ = F().av_rescale_q(pts, base, AVRational{1, 1000});
    else
        tiempoFrame_ += duracionFrame_;
    F().av_frame_unref(e.cuadro);
    return 0;
}

// Returns 0 with a new picture in frame_, 1 at the end of the video and -1 on failure or when
// nothing is open.
int DecodificadorVideo::Siguiente() {
    if (!e_) return -1;
    Estado& e = *e_;
    for (;;) {
        // Asked before reading, since one packet may yield several pictures or none, and those
        // already decoded must come out first.
        const int r = RecibeVideo();
        if (r == 0) return 0;
        // Once the file has been read to its end, a negative result is taken as the codec having
        // run dry, so it counts as a normal end.
        if (r < 0) return e.finLectura ? 1 : -1;
        if (e.finLectura) return 1;
        const int leido = F().av_read_frame(e.formato, e.paquete);
        if (leido == AVERROR_EOF) {
            e.finLectura = true;
            // A null packet tells the codec that no more input comes, making it release the
            // pictures it was holding back. The loop goes on to collect them, one per call, before
            // the end is reported.
            F().avcodec_send_packet(e.video, nullptr);
            if (e.audio) {
                F().avcodec_send_packet(e.audio, nullptr);
                RecibeSonido();
            }
            continue;
        }
        if (leido < 0) return -1;
        int enviado = 0;
        if (e.paquete->stream_index == e.indiceVideo) {
            enviado = F().avcodec_send_packet(e.video, e.paquete);
        } else if (e.audio && e.paquete->stream_index == e.indiceAudio) {
            // A sound packet that fails to decode is skipped without stopping the picture. Packets
            // of other streams fall through and are just released.
            if (F().avcodec_send_packet(e.audio, e.paquete) == 0) RecibeSonido();
        }
        F().av_packet_unref(e.paquete);
        if (enviado < 0 && enviado != AVERROR(EAGAIN)) return -1;
    }
}

// Returns 0 on success and 1 when nothing is open or neither seek works. frame_ keeps the last
// picture until Siguiente is called again.
int DecodificadorVideo::Rebobina() {
    if (!e_) return 1;
    Estado& e = *e_;
    // Tries the video stream's own position first, then falls back to any point of the file at or
    // before time zero.
    if (F().av_seek_frame(e.formato, e.indiceVideo, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        F().avformat_seek_file(e.formato, -1, INT64_MIN, 0, 0, 0) < 0)
        return 1;
    // Discards pictures from before the seek and also ends the draining begun by the null packet;
    // without it a codec that had reached its end would accept no more packets.
    F().avcodec_flush_buffers(e.video);
    if (e.audio) F().avcodec_flush_buffers(e.audio);
    e.finLectura = false;
    sonido_.clear();
    tiempoFrame_ = 0;
    return 0;
}
