// File streams: line reading, seek origins and end of file, on disk and in an archive alike.
#include "ConstructorDatos/EscritorPck.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// The same text as a loose file (DISCO\) and as an archive entry (PCK\).
class Textos {
public:
    // Stores each text twice: as a file under DISCO/ and as an entry of a PCK tree that is packed
    // into T.PCK and mounted. The tests can then run one set of checks on both kinds of stream.
    explicit Textos(const std::vector<std::pair<std::string, std::string>>& textos) {
        // The root's name becomes the first part of the entry path. No PCK folder is made on disk,
        // so opening PCK\name can only be answered by the archive.
        NodoPck raiz{"PCK", true, {}, {}};
        std::filesystem::create_directories(dir_ / "DISCO");
        for (const auto& [nombre, texto] : textos) {
            EXPECT_TRUE(EscribeFichero(dir_ / ("DISCO/" + nombre), texto));
            raiz.hijos.push_back(NodoPck{nombre, false, std::vector<uint8_t>(texto.begin(), texto.end()), {}});
        }
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ConstruyePck(raiz, bytes));
        EXPECT_TRUE(EscribeFichero(dir_ / "T.PCK", std::string(bytes.begin(), bytes.end())));
        // The directory has to be set before the archive is mounted, because SetDirectorio
        // unmounts every archive.
        gestor_.SetDirectorio((dir_.Ruta() + "/").c_str());
        EXPECT_EQ(gestor_.AddPck((dir_ / "T.PCK").c_str()), 0);
    }
    // Both streams of a name: disk first, archive second.
    std::vector<std::unique_ptr<Fichero, void (*)(Fichero*)>> Abre(const std::string& nombre) {
        // CloseFichero is the deleter, so a stream is closed when its vector element goes away,
        // also when a test returns early on a failed ASSERT.
        std::vector<std::unique_ptr<Fichero, void (*)(Fichero*)>> v;
        for (const char* sitio : {"DISCO\\", "PCK\\"}) {
            Fichero* f = gestor_.Open((sitio + nombre).c_str(), 0);
            EXPECT_NE(f, nullptr) << sitio << nombre;
            v.emplace_back(f, CloseFichero);
        }
        // A null stream gives a null cast, so a failed open is reported here instead of crashing.
        EXPECT_NE(dynamic_cast<FicheroDisco*>(v[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<FicheroPck*>(v[1].get()), nullptr);
        return v;
    }

private:
    // Members are destroyed in reverse order, so the manager goes before the folder that holds its
    // mounted archive.
    DirTemporal dir_;
    GestorFicheros gestor_;
};

// Collects lines until the stream reports its end. The maximo limit stops the loop when a stream
// never gets there, so a fault shows as a wrong list and not as a hang.
std::vector<std::string> Lineas(Fichero& f, int32_t tamano, int maximo = 20) {
    std::vector<std::string> v;
    // At least one byte is allocated so that data() is usable for a size of 0 or less. The Z
    // filling means that a terminator found later was written by ReadLine.
    std::vector<char> buf(size_t(tamano > 0 ? tamano : 1), 'Z');
    while (!f.IsEOF() && maximo-- > 0) {
        f.ReadLine(buf.data(), tamano);
        v.emplace_back(buf.data());
    }
    return v;
}

std::string NombreTexto(size_t i) {
    std::string s = "T";
    s += std::to_string(i);
    return s;
}

} // namespace

TEST(Fichero, ReadLineAceptaCrLfLfYCr) {
    struct Caso {
        const char* texto;
        int32_t tamano;
        std::vector<std::string> disco, pck; // the disk sees the end only after a read meets it
    };
    // After the line of "X\r\n" the disk stream has not yet met the end, so one more read gives an
    // empty line, while the archive entry knows it is finished. "X\r" gives no extra line on disk,
    // as looking for an LF after the CR already meets the end. In "\r\r\n\r" the breaks are CR,
    // CRLF and CR: three empty lines.
    const std::vector<Caso> casos = {
        {"AB\rC", 64, {"AB", "C"}, {"AB", "C"}},
        {"L1\r\nL2\nL3\rL4", 64, {"L1", "L2", "L3", "L4"}, {"L1", "L2", "L3", "L4"}},
        {"X\r\n", 64, {"X", ""}, {"X"}},
        {"X\r", 64, {"X"}, {"X"}},
        {"\n\n", 64, {"", "", ""}, {"", ""}},
        {"\r\r\n\r", 64, {"", "", ""}, {"", "", ""}},
        {"ABCDEFG\n", 4, {"ABC", "DEF", "G", ""}, {"ABC", "DEF", "G"}}, // size - 1 characters a line
    };
    std::vector<std::pair<std::string, std::string>> textos;
    for (size_t i = 0; i < casos.size(); i++) textos.push_back({NombreTexto(i), casos[i].texto});
    Textos t(textos);
    for (size_t i = 0; i < casos.size(); i++) {
        // PrintToString escapes the CR and LF characters, so the trace names the failing text
        // readably.
        SCOPED_TRACE(testing::PrintToString(std::string(casos[i].texto)));
        auto f = t.Abre(NombreTexto(i));
        EXPECT_EQ(Lineas(*f[0], casos[i].tamano), casos[i].disco);
        EXPECT_EQ(Lineas(*f[1], casos[i].tamano), casos[i].pck);
    }
}

TEST(Fichero, ReadLineConBufferMinimo) {
    Textos t({{std::string("A"), std::string("QR\n")}});
    for (auto& f : t.Abre("A")) {
        char buf[2] = {'x', 'y'};
        f->ReadLine(buf, 1); // room for the terminator only: nothing is read
        EXPECT_EQ(buf[0], 0);
        EXPECT_EQ(buf[1], 'y');
        EXPECT_EQ(f->Tell(), 0);
        // With size 0 there is no room even for the terminator, so only the untouched second byte
        // is checked.
        f->ReadLine(buf, 0);
        EXPECT_EQ(buf[1], 'y');
    }
}

TEST(Fichero, OrigenesDeSeek) {
    Textos t({{std::string("S"), std::string("0123456789")}});
    struct Caso {
        int32_t desplazamiento;
        int origen;
        int32_t disco, pck; // positions after a seek from position 4
    };
    const Caso casos[] = {
        {2, Fichero::SEEK_ACTUAL, 6, 6},
        {-1, Fichero::SEEK_ACTUAL, 3, 3},
        {2, Fichero::SEEK_INICIO, 2, 2},
        {-3, Fichero::SEEK_FINAL, 7, 7},
        {0, Fichero::SEEK_FINAL, 10, 10},
        {-5, Fichero::SEEK_INICIO, 4, 0}, // the disk refuses, the archive entry clamps
        {10, Fichero::SEEK_FINAL, 20, 10},
        {-20, Fichero::SEEK_ACTUAL, 4, 0},
        {3, 7, 3, 4}, // an unknown origin: from the start on disk, no move in an archive
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.desplazamiento << " from " << c.origen);
        auto f = t.Abre("S");
        for (int i = 0; i < 2; i++) {
            // Starting from 4 tells a refused seek (still at 4) from one clamped to the start (0).
            ASSERT_EQ(f[i]->Seek(4, Fichero::SEEK_INICIO), 0);
            // Seek returns 0 even when the move is refused or clamped, so only Tell shows where
            // the stream ended up.
            EXPECT_EQ(f[i]->Seek(c.desplazamiento, c.origen), 0);
            EXPECT_EQ(f[i]->Tell(), i == 0 ? c.disco : c.pck);
        }
        char b = 0;
        // Each digit of the text equals its own offset, so the byte read proves the position. A
        // position of 10 is the end and has nothing to read.
        if (c.pck < 10) {
            EXPECT_EQ(f[1]->Read(&b, 1), 1);
            EXPECT_EQ(b, char('0' + c.pck));
        }
    }
}

TEST(Fichero, LecturasPasadoElFinalDevuelvenLoQueQueda) {
    Textos t({{std::string("F"), std::string("abcdef")}});
    for (auto& f : t.Abre("F")) {
        EXPECT_EQ(f->GetTamano(), 6);
        char buf[16] = {};
        f->Seek(4, Fichero::SEEK_INICIO);
        // Four of the six bytes lie behind the position, so a request for 10 returns the 2 that
        // remain.
        EXPECT_EQ(f->Read(buf, 10), 2);
        EXPECT_EQ(std::string(buf, 2), "ef");
        EXPECT_EQ(f->Read(buf, 10), 0);
        EXPECT_TRUE(f->IsEOF());
        // A negative count reads nothing and leaves the position at 6.
        EXPECT_EQ(f->Read(buf, -3), 0);
        EXPECT_EQ(f->Tell(), 6);
        EXPECT_EQ(f->GetTamano(), 6);
        // Only the disk stream has a system handle to give; the archive stream returns null.
        EXPECT_EQ(f->GetHandle() != nullptr, dynamic_cast<FicheroDisco*>(f.get()) != nullptr);
    }
}
