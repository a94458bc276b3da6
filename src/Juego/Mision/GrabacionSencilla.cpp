// The simple save's file: built and checked whole in memory, so a refused file changes nothing.
#include "Juego/Mision/GrabacionSencilla.h"

#include "Juego/Mundo/Mundo.h"
#include "utils/EscrituraSegura.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Raw DEFLATE: no zlib or gzip header, a window of 32 KB.
constexpr int kBitsVentanaCrudo = -15;
// The largest file read: a compressed payload never comes near it.
constexpr int32_t kMaxFichero = 64 << 20;

// The whole field is zeroed first because CreaPayload writes all 260 bytes, not just the text. At
// most 259 characters are copied, so the field is always terminated; a null origin leaves it
// empty.
void CopiaCampo(char (&destino)[GrabacionSencilla::kLargoNombre], const char* origen) {
    std::memset(destino, 0, sizeof destino);
    if (origen) std::memcpy(destino, origen, strnlen(origen, sizeof destino - 1));
}

// Turns away NaN and the infinities. The angle and the scenario are integers and need no such
// test.
bool PosicionFinita(const Bicho::PosAngulo& p) {
    return std::isfinite(p.pos[0]) && std::isfinite(p.pos[1]) && std::isfinite(p.pos[2]);
}

} // namespace

void GrabacionSencilla::SetMision(const char* directorio, const char* nombre) {
    CopiaCampo(directorioMision, directorio);
    CopiaCampo(nombreMision, nombre);
}

// The order and sizes written here must match what LeePayload reads, field by field.
std::vector<uint8_t> GrabacionSencilla::CreaPayload(const std::vector<uint8_t>& camara, const Mundo* mundo) const {
    EscritorBytes w;
    w.EscribeUint8(0);
    w.EscribeBytes(nombreMision, kLargoNombre);
    w.EscribeBytes(directorioMision, kLargoNombre);
    // The length is stored in one byte, so a block over 255 bytes is written as absent, not cut
    // short.
    const size_t n = camara.size() <= 255 ? camara.size() : 0;
    w.EscribeUint8(uint8_t(n));
    w.EscribeBytes(camara.data(), n);
    if (mundo) {
        // With its queued changes: a character added since the last tick (a window's clone made as
        // the mission loads) is in the world, and a load finds it by name.
        for (const Bicho* b : mundo->bichos.MiembrosTrasCola()) {
            if (!b) continue;
            Bicho::PosAngulo p;
            // The result must be exactly the 20 bytes that the record declares; a character that
            // gives any other size is left out of the save.
            if (b->GetPosAngulo(p) != int32_t(kTamanoPosicion)) continue;
            // This size counts the position alone, not the name that comes between them. A whole
            // record therefore takes 1 + 32 + 20 = 53 bytes.
            w.EscribeUint8(uint8_t(kTamanoPosicion));
            char token[kLargoToken] = {};
            const char* t = b->GetNombreToken();
            // At most 31 characters are copied into a zeroed buffer, which keeps the terminator
            // LeePayload insists on.
            std::memcpy(token, t, strnlen(t, kLargoToken - 1));
            w.EscribeBytes(token, kLargoToken);
            for (float f : p.pos) w.EscribeFloat(f);
            w.EscribeUint32(p.angulo);
            w.EscribeInt32(p.escenario);
        }
    }
    // A size of zero closes the list. LeePayload refuses a payload that ends without it.
    w.EscribeUint8(0);
    return std::move(w.Datos());
}

// An empty vector means failure. It cannot be confused with a result, which holds at least the
// four CRC bytes.
std::vector<uint8_t> GrabacionSencilla::Empaqueta(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> r(4);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), payload.data(), uInt(payload.size()));
    // Lowest byte first, whatever the machine: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) r[size_t(i)] = uint8_t(crc >> (8 * i));
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, kBitsVentanaCrudo, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // With room for the worst case, one deflate call with Z_FINISH is enough, so any result but
    // Z_STREAM_END is a failure.
    const uLong cota = deflateBound(&z, uLong(payload.size()));
    r.resize(4 + cota);
    z.next_in = const_cast<Bytef*>(payload.data());
    z.avail_in = uInt(payload.size());
    z.next_out = r.data() + 4;
    z.avail_out = uInt(cota);
    const int e = deflate(&z, Z_FINISH);
    const uLong escritos = z.total_out;
    deflateEnd(&z);
    if (e != Z_STREAM_END) return {};
    r.resize(4 + escritos);
    return r;
}

// Checks in the order the bytes allow: the CRC field is present, the stream is complete, nothing
// follows it, and the CRC agrees. Each refusal leaves the payload empty and the reason in the
// error text.
bool GrabacionSencilla::Desempaqueta(const uint8_t* datos, size_t tamano, std::vector<uint8_t>& payload,
                                     std::string& error) {
    payload.clear();
    LectorBytes r(datos, tamano);
    uint32_t crc = 0;
    if (!r.LeeUint32(crc)) {
        error = "the file is too short";
        return false;
    }
    z_stream z{};
    if (inflateInit2(&z, kBitsVentanaCrudo) != Z_OK) {
        error = "the data cannot be inflated";
        return false;
    }
    z.next_in = const_cast<Bytef*>(r.Actual());
    z.avail_in = uInt(r.Restante());
    uint8_t bloque[16384];
    int e = Z_OK;
    // Inflates 16 KB at a time, because the file does not say how large the payload is.
    while (e == Z_OK) {
        z.next_out = bloque;
        z.avail_out = sizeof bloque;
        e = inflate(&z, Z_NO_FLUSH);
        const size_t n = sizeof bloque - z.avail_out;
        // Tested before the block is added, so the payload never grows past the limit. The
        // Z_MEM_ERROR set here selects the message about the limit further down.
        if (payload.size() + n > kMaxPayload) {
            e = Z_MEM_ERROR;
            break;
        }
        payload.insert(payload.end(), bloque, bloque + n);
        // Input used up without the stream's end: the file was cut short.
        if (e == Z_BUF_ERROR || (e == Z_OK && z.avail_in == 0 && z.avail_out != 0)) {
            e = Z_BUF_ERROR;
            break;
        }
    }
    // The stream is the file's last block: anything after it is not ours to ignore.
    const uInt detras = e == Z_STREAM_END ? z.avail_in : 0;
    inflateEnd(&z);
    if (detras) {
        error = "the file has " + std::to_string(detras) + " trailing bytes after its compressed data";
        payload.clear();
        return false;
    }
    if (e != Z_STREAM_END) {
        error = e == Z_MEM_ERROR ? "the data inflates past its limit" : "the compressed data is damaged";
        payload.clear();
        return false;
    }
    // The stored CRC covers the uncompressed bytes, so it can only be compared once everything is
    // inflated.
    const uLong calculado = crc32(crc32(0L, Z_NULL, 0), payload.data(), uInt(payload.size()));
    if (uint32_t(calculado) != crc) {
        error = "the CRC does not match the data";
        payload.clear();
        return false;
    }
    return true;
}

// Reads the payload from front to back into the content structure and touches nothing else, so the
// caller can refuse it without having changed the game.
bool GrabacionSencilla::LeePayload(const std::vector<uint8_t>& payload, bool (*nombreValido)(const char*),
                                   ContenidoGrabacionSencilla& c, std::string& error) {
    c = ContenidoGrabacionSencilla{};
    LectorBytes r(payload);
    // Also empties the content, so a refusal half way through the records does not hand back the
    // first ones.
    auto falla = [&](const char* motivo) {
        error = motivo;
        c = ContenidoGrabacionSencilla{};
        return false;
    };
    // The format byte is stepped over without being looked at.
    if (!r.Salta(1)) return falla("the data ends before the mission name");
    if (!r.LeeCadenaFija(c.nombre, kLargoNombre) || !r.LeeCadenaFija(c.directorio, kLargoNombre))
        return falla("the mission name or directory is not terminated");
    if (nombreValido && (!nombreValido(c.nombre.c_str()) || !nombreValido(c.directorio.c_str())))
        return falla("the mission name or directory is not valid");
    uint8_t n = 0;
    if (!r.LeeUint8(n) || n > r.Restante()) return falla("the camera block is past the data");
    // Only a block of the main viewer's size is handed back; any other is skipped.
    if (n == kTamanoCamara) c.camara.assign(r.Actual(), r.Actual() + n);
    r.Salta(n);
    for (;;) {
        uint8_t s = 0;
        if (!r.LeeUint8(s)) return falla("the character records are not closed");
        if (s == 0) break;
        // A longer record is accepted and its extra bytes skipped. With a size of 24, the 20 known
        // bytes are read and the move to the start plus 24 passes over the other 4.
        if (s < kTamanoPosicion) return falla("a character record is shorter than 20 bytes");
        // Once the name and the declared size are known to fit, the reads below cannot run out of
        // data, so their results are not tested.
        if (size_t(s) + kLargoToken > r.Restante()) return falla("a character record is past the data");
        ContenidoGrabacionSencilla::Registro reg;
        if (!r.LeeCadenaFija(reg.nombre, kLargoToken)) return falla("a character name is not terminated");
        // Taken after the name, because the record's size is counted from here.
        const size_t inicio = r.Posicion();
        int32_t angulo = 0;
        r.LeeFloat(reg.pos.pos[0]);
        r.LeeFloat(reg.pos.pos[1]);
        r.LeeFloat(reg.pos.pos[2]);
        r.LeeInt32(angulo);
        r.LeeInt32(reg.pos.escenario);
        reg.pos.angulo = uint32_t(angulo);
        if (!PosicionFinita(reg.pos)) return falla("a character position is not a number");
        r.VeA(inicio + s);
        c.bichos.push_back(std::move(reg));
    }
    return true;
}

// The steps share one reason text and there is no early return, so TerminaGrabacion is reached
// after every outcome and the screen is never left in its saving mode.
int GrabacionSencilla::Save(const char* fichero, EnlaceGrabacionSencilla& enlace, const Mundo* mundo,
                            std::string* error) const {
    enlace.EmpiezaGrabacion();
    const std::vector<uint8_t> datos = Empaqueta(CreaPayload(enlace.GetCamara(), mundo));
    std::string motivo;
    if (!fichero || !fichero[0])
        motivo = "no file named";
    else if (datos.empty())
        motivo = "the data cannot be compressed";
    else if (GrabaFicheroRuta(fichero, datos.data(), datos.size(), &motivo) != 0 && motivo.empty())
        motivo = "the file cannot be written";
    if (!motivo.empty()) {
        std::fprintf(stderr, "Cannot write the simple save %s: %s\n", fichero ? fichero : "", motivo.c_str());
        if (error) *error = motivo;
    }
    enlace.TerminaGrabacion();
    return motivo.empty() ? 0 : 1;
}

// Reads, unpacks and checks everything into local variables first. The mission, the camera and the
// characters are touched only once no reason for refusal is left.
int GrabacionSencilla::Load(const char* fichero, EnlaceGrabacionSencilla& enlace, std::string* error) {
    std::string motivo;
    std::vector<uint8_t> bytes, payload;
    ContenidoGrabacionSencilla c;
    FicheroDisco* f = fichero && fichero[0] ? GestorFicheros::OpenDisco(fichero, 0) : nullptr;
    if (!f) {
        motivo = "the file cannot be opened";
    } else {
        const int32_t tamano = f->GetTamano();
        if (tamano < 0 || tamano > kMaxFichero) {
            motivo = "the file is too large";
        } else {
            bytes.resize(size_t(tamano));
            if (f->Read(bytes.data(), tamano) != tamano) motivo = "the file cannot be read";
        }
        // Closed here for all outcomes of the read, including a file of a size that is refused.
        CloseFichero(f);
    }
    // The first step that fails fills in the reason and stops the chain. LeePayload gets no name
    // check because it takes a plain function pointer, which cannot carry the link object; the
    // link judges both names right after it.
    if (motivo.empty() && Desempaqueta(bytes.data(), bytes.size(), payload, motivo) &&
        LeePayload(payload, nullptr, c, motivo) &&
        (!enlace.IsNombreMisionValido(c.nombre.c_str()) || !enlace.IsNombreMisionValido(c.directorio.c_str())))
        motivo = "the mission name or directory is not valid";
    if (!motivo.empty()) {
        std::fprintf(stderr, "Cannot load the simple save %s: %s\n", fichero ? fichero : "", motivo.c_str());
        if (error) *error = motivo;
        return 1;
    }
    // The first change to the game's state: this object now names the loaded mission, so a later
    // save writes it.
    SetMision(c.directorio.c_str(), c.nombre.c_str());
    const int r = enlace.LoadMision(directorioMision, nombreMision);
    // Comes after the mission load but before its result is tested, so a failed load receives the
    // camera as well. The characters are placed only after a successful one.
    if (!c.camara.empty()) enlace.SetCamara(c.camara.data(), c.camara.size());
    if (r != 0) {
        if (error) *error = "the saved mission cannot be loaded";
        return r;
    }
    // A name that no longer matches a character is skipped.
    for (const ContenidoGrabacionSencilla::Registro& reg : c.bichos)
        if (Bicho* b = g_Mundo ? g_Mundo->FindBicho(reg.nombre.c_str()) : nullptr) b->SetPosAngulo(reg.pos);
    return 0;
}
