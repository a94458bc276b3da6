// The simple save's file: its payload, CRC and raw DEFLATE, and the files it refuses.
#include "comun/MundoPrueba.h"
#include "comun/Proceso.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GrabacionSencilla.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/LectorBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Plays the game's side of saving and loading: it gives prepared answers and records what it was
// asked, so a test can check both the order of the calls and that a refused load made none.
struct EnlacePrueba : EnlaceGrabacionSencilla {
    // MALO is the one name refused, which lets a test build a file that is correct in everything
    // but its mission.
    bool IsNombreMisionValido(const char* t) override { return std::strcmp(t, "MALO") != 0; }
    // Records the attempt before returning the prepared result, so failed reloads are listed too.
    int LoadMision(const char* directorio, const char* nombre) override {
        cargas.push_back(std::string(directorio) + "/" + nombre);
        return resultadoCarga;
    }
    std::vector<uint8_t> GetCamara() override {
        llamadas.push_back("camara");
        return camara;
    }
    void SetCamara(const uint8_t* d, size_t n) override { camaraDada.assign(d, d + n); }
    void EmpiezaGrabacion() override { llamadas.push_back("empieza"); }
    void TerminaGrabacion() override {
        // Looks at the file at the very moment of the call: the suffix appears only if there is
        // already content on disk, which proves that writing came before the end notice.
        llamadas.push_back(std::string("termina") + (LeeFichero(fichero).empty() ? "" : " escrito"));
    }

    std::string fichero;
    std::vector<std::string> llamadas;
    std::vector<uint8_t> camara;
    // Stays empty until a load hands back a camera.
    std::vector<uint8_t> camaraDada;
    std::vector<std::string> cargas;
    int resultadoCarga = 0;
};

// Unpacks a save with zlib directly, apart from the class under test, so a mistake shared by its
// packing and unpacking would still show. The file must hold at least the 4 CRC bytes. A damaged
// stream, or one that inflates to more than 65536 bytes, returns an empty vector.
std::vector<uint8_t> Inflado(const std::vector<uint8_t>& fichero) {
    std::vector<uint8_t> r(1 << 16);
    z_stream z{};
    // Negative window bits select raw DEFLATE; with 15, zlib would look for its own header and
    // refuse the data.
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(fichero.data() + 4);
    z.avail_in = uInt(fichero.size() - 4);
    z.next_out = r.data();
    z.avail_out = uInt(r.size());
    // The whole input and output are available at once, so one call must reach the stream's end;
    // any other result means it is incomplete or damaged.
    const int e = inflate(&z, Z_FINISH);
    r.resize(z.total_out);
    inflateEnd(&z);
    return e == Z_STREAM_END ? r : std::vector<uint8_t>{};
}

// Lowest byte first: 78 56 34 12 reads as 0x12345678.
uint32_t CrcGuardado(const std::vector<uint8_t>& f) {
    return uint32_t(f[0]) | uint32_t(f[1]) << 8 | uint32_t(f[2]) << 16 | uint32_t(f[3]) << 24;
}

GrabacionSencilla Puerto() {
    GrabacionSencilla g;
    g.SetMision("PUERTO", "PUERTO");
    return g;
}

// A payload with the header, the camera block and records of (name, size) with zeroed data.
std::vector<uint8_t> Payload(const std::vector<uint8_t>& camara, const std::vector<std::pair<std::string, int>>& regs,
                             bool cierra = true) {
    // With no world there are no records, so the payload ends in the zero that closes the list.
    // That zero is removed to append records, and put back at the end if asked.
    std::vector<uint8_t> p = Puerto().CreaPayload(camara, nullptr);
    p.pop_back();
    for (const auto& [nombre, s] : regs) {
        // The size counts only the data, not the token: a record takes 1 + 32 + size bytes. A size
        // of 0 would read as the end of the list.
        p.push_back(uint8_t(s));
        std::vector<uint8_t> token(32, 0);
        // A name of 32 characters or more fills the field and leaves no terminator, which is how
        // the unterminated case is made.
        std::memcpy(token.data(), nombre.data(), nombre.size() < 32 ? nombre.size() : 32);
        p.insert(p.end(), token.begin(), token.end());
        p.insert(p.end(), size_t(s), 0);
    }
    if (cierra) p.push_back(0);
    return p;
}

TEST(GrabacionSencilla, SinPersonajesElPayloadEsCabeceraCamaraYCero) {
    for (size_t n : {size_t(0), size_t(28)}) {
        SCOPED_TRACE(n);
        Mundo mundo;
        const std::vector<uint8_t> camara(n, 7);
        const std::vector<uint8_t> p = Puerto().CreaPayload(camara, &mundo);
        // One byte, two name fields of 260 and the camera's size byte make 522. Then come the
        // camera and the closing zero: 523 bytes without a camera, 551 with one of 28. The name
        // starts at 1, the directory at 261 and the camera at 522.
        ASSERT_EQ(p.size(), 522 + n + 1);
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[1])), "PUERTO");
        // Name fields are zero after their end, so the same mission writes the same bytes.
        for (size_t i = 1 + 6; i < 261; ++i) ASSERT_EQ(p[i], 0) << i;
        EXPECT_EQ(p[521], n);
        EXPECT_EQ(p.back(), 0);

        const std::vector<uint8_t> f = GrabacionSencilla::Empaqueta(p);
        ASSERT_GT(f.size(), 4u);
        EXPECT_EQ(Inflado(f), p);
        // The CRC covers the payload before compression, not the compressed bytes.
        EXPECT_EQ(CrcGuardado(f), uint32_t(crc32(0, p.data(), uInt(p.size()))));
        std::vector<uint8_t> leido;
        std::string error;
        ASSERT_TRUE(GrabacionSencilla::Desempaqueta(f.data(), f.size(), leido, error)) << error;
        EXPECT_EQ(leido, p);
    }
}

// Each character in list order: size 20, the whole 32-byte token field, position, heading, scenario.
TEST(GrabacionSencilla, RegistrosDePersonajesSeLeenComoSeEscriben) {
    Mundo mundo;
    Bicho a("COMANDO"), b("SOLDADO1");
    // The heading has its top bit set, so passing it through a signed or floating type would be
    // noticed.
    a.pos[0] = 100.5f, a.pos[1] = -20.0f, a.pos[2] = 3.0f, a.angulo = 0xC0000000u, a.escenario = 2;
    b.pos[0] = 7.0f, b.angulo = 5, b.escenario = 0;
    RegistraBichos(mundo, {&a, &b});
    const std::vector<uint8_t> camara(28, 1);
    const std::vector<uint8_t> p = Puerto().CreaPayload(camara, &mundo);
    // 522 + 28 + 2 * 53 + 1 gives 657 bytes. The first record starts at 550 with its size, and its
    // token follows at 551.
    ASSERT_EQ(p.size(), 522 + 28 + 2 * (1 + 32 + 20) + 1);
    EXPECT_EQ(p[550], 20);
    // Compares all 32 bytes, so leftovers after the name's end would fail even though the name
    // reads well.
    EXPECT_EQ(std::memcmp(&p[551], "COMANDO\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32), 0);

    ContenidoGrabacionSencilla c;
    std::string error;
    // A null validator means the mission name is not checked against the game.
    ASSERT_TRUE(GrabacionSencilla::LeePayload(p, nullptr, c, error)) << error;
    EXPECT_EQ(c.nombre, "PUERTO");
    EXPECT_EQ(c.directorio, "PUERTO");
    EXPECT_EQ(c.camara, camara);
    ASSERT_EQ(c.bichos.size(), 2u);
    EXPECT_EQ(c.bichos[0].nombre, "COMANDO");
    EXPECT_EQ(c.bichos[0].pos.pos[0], 100.5f);
    EXPECT_EQ(c.bichos[0].pos.pos[1], -20.0f);
    EXPECT_EQ(c.bichos[0].pos.angulo, 0xC0000000u);
    EXPECT_EQ(c.bichos[0].pos.escenario, 2);
    EXPECT_EQ(c.bichos[1].nombre, "SOLDADO1");
    EXPECT_EQ(c.bichos[1].pos.angulo, 5u);
    // The characters are locals declared after the world, so they are destroyed before it;
    // emptying the list keeps the world from holding pointers to them.
    VaciaBichos(mundo);
}

// A refused payload becomes a single "error: ..." entry, so a failed comparison prints the reason
// instead of an empty list.
std::vector<std::string> NombresGrabacionSencilla(const std::vector<uint8_t>& p) {
    ContenidoGrabacionSencilla c;
    std::string error;
    std::vector<std::string> r;
    if (!GrabacionSencilla::LeePayload(p, nullptr, c, error)) return {"error: " + error};
    for (const ContenidoGrabacionSencilla::Registro& x : c.bichos) r.push_back(x.nombre);
    return r;
}

// The list is written as it stands with its queue applied, in order: a character added since the
// last tick (a window's clone made as the mission loads) is written, one queued to leave is not; the
// list itself does not change.
TEST(GrabacionSencilla, LosCambiosEnColaDeLaListaSeEscriben) {
    Mundo mundo;
    Bicho a("COMANDO"), b("SOLDADO1"), c("C_VENTANA"), d("EU_ESCALA");
    RegistraBichos(mundo, {&a, &b});
    // The cases refer to these by position: 0 and 1 are already in the list, 2 and 3 are added
    // through the queue.
    Bicho* const bichos[] = {&a, &b, &c, &d};
    // Each case adds to the queue of the one before.
    const struct {
        const char* caso;
        void (*cambia)(Mundo&, Bicho* const*);
        std::vector<std::string> nombres;
    } casos[] = {
        {"aplicada", [](Mundo&, Bicho* const*) {}, {"COMANDO", "SOLDADO1"}},
        {"un alta", [](Mundo& m, Bicho* const* v) { m.AddBicho(v[2]); }, {"COMANDO", "SOLDADO1", "C_VENTANA"}},
        {"una baja tras el alta",
         [](Mundo& m, Bicho* const* v) { Mundo::EncolaBaja(v[0], m.bichos); },
         {"SOLDADO1", "C_VENTANA"}},
        {"vaciada y otra alta",
         [](Mundo& m, Bicho* const* v) {
             // Emptying cancels the current members and the changes queued earlier, C_VENTANA's
             // addition included; only what is queued after it survives, here EU_ESCALA.
             m.bichos.Encola(CMD_LISTA_VACIA, nullptr);
             m.AddBicho(v[3]);
         },
         {"EU_ESCALA"}},
    };
    // The world is not reset between cases. By the last one the queue holds: add C_VENTANA, remove
    // COMANDO, empty, add EU_ESCALA.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        k.cambia(mundo, bichos);
        EXPECT_EQ(NombresGrabacionSencilla(Puerto().CreaPayload({}, &mundo)), k.nombres);
        // The two original members remain in every case, since writing works out the result
        // without applying the queue.
        EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 2);
    }
    // Applied, the list is what was written.
    mundo.AplicaColas();
    // Applying the real queue must give the same names that the writer worked out beforehand.
    EXPECT_EQ(NombresGrabacionSencilla(Puerto().CreaPayload({}, &mundo)), casos[3].nombres);
    VaciaBichos(mundo);
}

// Each payload starts from a good one and breaks one thing. The exact message is compared, so a
// case cannot pass because some other check refused it.
TEST(GrabacionSencilla, PayloadsMalosSeRechazan) {
    std::vector<uint8_t> sinTerminar = Payload({}, {});
    // Fills the whole name field, bytes 1 to 260, leaving no zero in it. The directory from 261
    // stays intact.
    std::memset(&sinTerminar[1], 'A', 260);
    std::vector<uint8_t> directorioSinTerminar = Payload({}, {});
    std::memset(&directorioSinTerminar[261], 'B', 260);
    std::vector<uint8_t> tokenSinTerminar = Payload({}, {{std::string(32, 'X'), 20}});
    std::vector<uint8_t> camaraFuera = Payload({}, {});
    // The size byte announces 200 camera bytes when only the closing zero follows.
    camaraFuera[521] = 200;
    std::vector<uint8_t> corto = Payload({}, {{"COMANDO", 20}});
    // Removes the closing zero and the last 4 data bytes, so the record promises 20 bytes and has
    // 16.
    corto.resize(corto.size() - 5);
    std::vector<uint8_t> noNumero = Payload({}, {{"COMANDO", 20}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With no camera the record starts at 522; after its size byte and token, the first position
    // value is at 555.
    std::memcpy(&noNumero[522 + 1 + 32], &nan, 4);
    std::vector<uint8_t> nombreMalo = Payload({}, {});
    // The fifth byte is the terminator, without which the rest of PUERTO would stay joined to the
    // name.
    std::memcpy(&nombreMalo[1], "MALO", 5);
    const struct {
        const char* caso;
        std::vector<uint8_t> payload;
        const char* error;
    } casos[] = {
        {"vacío", {}, "the data ends before the mission name"},
        {"nombre sin cero", sinTerminar, "the mission name or directory is not terminated"},
        {"directorio sin cero", directorioSinTerminar, "the mission name or directory is not terminated"},
        {"nombre que no se carga", nombreMalo, "the mission name or directory is not valid"},
        {"cámara tras el final", camaraFuera, "the camera block is past the data"},
        {"sin el cero final", Payload({}, {{"COMANDO", 20}}, false), "the character records are not closed"},
        {"registro de 19", Payload({}, {{"COMANDO", 19}}), "a character record is shorter than 20 bytes"},
        {"registro tras el final", corto, "a character record is past the data"},
        {"token sin cero", tokenSinTerminar, "a character name is not terminated"},
        {"posición no numérica", noNumero, "a character position is not a number"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ContenidoGrabacionSencilla contenido;
        std::string error;
        EXPECT_FALSE(GrabacionSencilla::LeePayload(
            c.payload, [](const char* t) { return std::strcmp(t, "MALO") != 0; }, contenido, error));
        EXPECT_EQ(error, c.error);
        // Nothing is handed over from a refused payload, even when the fault lies inside a record.
        EXPECT_TRUE(contenido.bichos.empty());
    }
}

// A camera block of another size is skipped; a longer record keeps its first 20 bytes.
TEST(GrabacionSencilla, CamaraDeOtroTamanoSeIgnoraYRegistroLargoSeAcepta) {
    // 27 and 29 sit either side of the accepted 28, and 255 is the largest size one byte can hold.
    // The block's bytes must still be stepped over, or the records after it would be read from the
    // wrong place.
    for (size_t n : {size_t(5), size_t(27), size_t(29), size_t(255)}) {
        SCOPED_TRACE(n);
        ContenidoGrabacionSencilla c;
        std::string error;
        ASSERT_TRUE(GrabacionSencilla::LeePayload(Payload(std::vector<uint8_t>(n, 9), {{"A", 20}, {"B", 40}}), nullptr,
                                                  c, error))
            << error;
        EXPECT_TRUE(c.camara.empty());
        ASSERT_EQ(c.bichos.size(), 2u);
        // B declares 40 bytes. The load reaches the closing zero only if all 40 are skipped, not
        // just the 20 it uses.
        EXPECT_EQ(c.bichos[1].nombre, "B");
    }
}

TEST(GrabacionSencilla, FicherosDanadosSeRechazan) {
    const std::vector<uint8_t> bueno = GrabacionSencilla::Empaqueta(Payload({}, {{"COMANDO", 20}}));
    std::vector<uint8_t> crcMalo = bueno;
    // Changes the stored CRC alone; the stream still inflates, so the comparison is what refuses
    // it.
    crcMalo[0] ^= 1;
    std::vector<uint8_t> cortado = bueno;
    cortado.resize(bueno.size() - 3);
    // Four bytes stand in the CRC's place, then 0xFF opens a DEFLATE block of the reserved type,
    // which inflate rejects at once.
    std::vector<uint8_t> basura = {1, 2, 3, 4, 0xFF, 0xFF, 0xFF};
    const struct {
        const char* caso;
        std::vector<uint8_t> fichero;
        const char* error;
    } casos[] = {
        {"sin CRC", {1, 2, 3}, "the file is too short"},
        {"CRC que no cuadra", crcMalo, "the CRC does not match the data"},
        {"flujo cortado", cortado, "the compressed data is damaged"},
        {"flujo sin cuerpo", std::vector<uint8_t>(bueno.begin(), bueno.begin() + 4), "the compressed data is damaged"},
        {"basura", basura, "the compressed data is damaged"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<uint8_t> p;
        std::string error;
        EXPECT_FALSE(GrabacionSencilla::Desempaqueta(c.fichero.data(), c.fichero.size(), p, error));
        EXPECT_EQ(error, c.error);
    }
}

// The stream is the file's last block: bytes after it refuse the load, and the same file without
// them loads.
TEST(GrabacionSencilla, BytesTrasElFlujoRechazanLaCarga) {
    DirTemporal dir;
    EnlacePrueba enlace;
    ASSERT_EQ(Puerto().Save((dir / "s.sav").c_str(), enlace, nullptr), 0);
    const std::string bueno = LeeFichero(dir / "s.sav");
    ASSERT_FALSE(bueno.empty());
    const struct {
        const char* caso;
        // A std::string, because the tail may be a zero byte or a whole binary file, and a C
        // string would stop at the first zero.
        std::string detras;
    } casos[] = {
        {"un cero", std::string(1, '\0')},
        {"un byte", "x"},
        {"varios", "abcdefgh"},
        {"otro fichero entero", bueno},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(EscribeFichero(dir / "t.sav", bueno + c.detras));
        GrabacionSencilla l;
        std::string error;
        testing::internal::CaptureStderr();
        EXPECT_EQ(l.Load((dir / "t.sav").c_str(), enlace, &error), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string motivo =
            "the file has " + std::to_string(c.detras.size()) + " trailing bytes after its compressed data";
        EXPECT_EQ(error, motivo);
        // The reason goes both to the caller and to the error output, where the file's name
        // precedes it.
        EXPECT_NE(err.find("t.sav: " + motivo), std::string::npos) << err;
        // The link is shared by all cases, so these also show that no earlier case reached the
        // game.
        EXPECT_TRUE(enlace.cargas.empty());
        EXPECT_TRUE(enlace.camaraDada.empty());
    }
    // The same path without the tail loads, so the tail alone caused the refusals.
    ASSERT_TRUE(EscribeFichero(dir / "t.sav", bueno));
    GrabacionSencilla l;
    EXPECT_EQ(l.Load((dir / "t.sav").c_str(), enlace, nullptr), 0);
    EXPECT_EQ(enlace.cargas, std::vector<std::string>{"PUERTO/PUERTO"});
}

// The save runs between its start and end calls (the progress screen and the cursor), written or
// not.
TEST(GrabacionSencilla, GrabarAvisaAlEmpezarYAlTerminar) {
    DirTemporal dir;
    // A folder that is a file refuses the save whoever runs the test.
    ASSERT_TRUE(EscribeFichero(dir / "BLOQUEO", "x"));
    const struct {
        std::string fichero;
        int resultado;
        // The last call expected, with the suffix that TerminaGrabacion adds once the file has
        // content.
        const char* fin;
        // The refused write names the step and the system's reason.
        const char* motivo;
    } casos[] = {
        {dir / "s.sav", 0, "termina escrito", ""},
        {dir / "BLOQUEO/s.sav", 1, "termina", "the file cannot be created: Not a directory"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        // A new link for each case, since its list of calls only grows.
        EnlacePrueba enlace;
        enlace.fichero = c.fichero;
        std::string motivo;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Puerto().Save(c.fichero.c_str(), enlace, nullptr, &motivo), c.resultado);
        const std::string err = testing::internal::GetCapturedStderr();
        // The camera is asked for after the start notice, and the end notice arrives even when the
        // file cannot be created; otherwise the progress screen would be left up.
        EXPECT_EQ(enlace.llamadas, (std::vector<std::string>{"empieza", "camara", c.fin}));
        EXPECT_EQ(motivo, c.motivo);
        if (*c.motivo) {
            EXPECT_NE(err.find(c.fichero + ": " + c.motivo), std::string::npos) << err;
        }
    }
}

// A refused file changes nothing: the mission is not reloaded and the camera not touched.
TEST(GrabacionSencilla, CargaRechazadaNoTocaNadaYLaBuenaRecargaLaMision) {
    DirTemporal dir;
    const std::vector<uint8_t> camara(28, 3);
    EnlacePrueba enlace;
    enlace.camara = camara;
    GrabacionSencilla g = Puerto();
    ASSERT_EQ(g.Save((dir / "s.sav").c_str(), enlace, nullptr), 0);
    std::string bytes = LeeFichero(dir / "s.sav");

    std::string malo = bytes;
    // Byte 1 belongs to the stored CRC, so this file fails the CRC check.
    malo[1] ^= 0x40;
    ASSERT_TRUE(EscribeFichero(dir / "m.sav", malo));
    // This one is packed properly and has a matching CRC; only the link's name check can refuse
    // it. The third name in the loop is a file that does not exist.
    std::vector<uint8_t> otraMision = Puerto().CreaPayload({}, nullptr);
    std::memcpy(&otraMision[1], "MALO", 5);
    const std::vector<uint8_t> f = GrabacionSencilla::Empaqueta(otraMision);
    ASSERT_TRUE(EscribeFichero(dir / "n.sav", std::string(f.begin(), f.end())));
    for (const char* nombre : {"m.sav", "n.sav", "falta.sav"}) {
        SCOPED_TRACE(nombre);
        GrabacionSencilla l;
        std::string error;
        EXPECT_EQ(l.Load((dir / nombre).c_str(), enlace, &error), 1);
        EXPECT_FALSE(error.empty());
        // Checked after each file with the same link, so one call from any refused load would
        // show.
        EXPECT_TRUE(enlace.cargas.empty());
        EXPECT_TRUE(enlace.camaraDada.empty());
    }

    GrabacionSencilla l;
    EXPECT_EQ(l.Load((dir / "s.sav").c_str(), enlace, nullptr), 0);
    ASSERT_EQ(enlace.cargas, std::vector<std::string>{"PUERTO/PUERTO"});
    EXPECT_EQ(enlace.camaraDada, camara);
    // A failed reload is the load's result; the camera is still given back.
    enlace.resultadoCarga = 1;
    // Without clearing it, the camera left by the previous load would satisfy the last check.
    enlace.camaraDada.clear();
    EXPECT_EQ(l.Load((dir / "s.sav").c_str(), enlace, nullptr), 1);
    EXPECT_EQ(enlace.camaraDada, camara);
}

} // namespace
