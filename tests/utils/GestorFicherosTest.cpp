// The file manager: disk before archives, archives in mounting order, broken archives reported,
// attributes, sizes and the checksum of disk reads.
#include "ConstructorDatos/EscritorPck.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/XorBloque.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

// Creates the parent folders first. A failed ASSERT inside a helper returns from the helper only,
// so the calling test is marked as failed but goes on.
void Crea(const std::string& ruta, const std::string& contenido) {
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    ASSERT_TRUE(EscribeFichero(ruta, contenido));
}

NodoPck Dir(const std::string& nombre, std::vector<NodoPck> hijos) {
    return NodoPck{nombre, true, {}, std::move(hijos)};
}
// The name is stored exactly as given. Look-ups are upper-cased first, so an entry has to be named
// in upper case to be found.
NodoPck Fich(const std::string& nombre, const std::string& datos) {
    return NodoPck{nombre, false, std::vector<uint8_t>(datos.begin(), datos.end()), {}};
}

void EscribeArchivo(const std::string& ruta, const NodoPck& raiz) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ConstruyePck(raiz, bytes, &error)) << error;
    ASSERT_TRUE(EscribeFichero(ruta, std::string(bytes.begin(), bytes.end())));
}

// Returns a marker text for a file that can't be read, so that a missing file differs from an
// empty one.
std::string Lee(const GestorFicheros& g, const char* nombre) {
    std::vector<uint8_t> d;
    if (g.LeeFicheroEntero(nombre, d) != 0) return "<none>";
    return std::string(d.begin(), d.end());
}

// An install folder with DATA.PCK and DATA2.PCK mounted in that order.
struct Instalacion {
    // Declared before the manager, so the folder outlives it when both are destroyed.
    DirTemporal dir;
    GestorFicheros gestor;
    Instalacion() {
        // AMBOS.TXT is in both archives with different contents, which shows which one answered.
        // The other names show the fall-through to the second archive and the case rule.
        EscribeArchivo(dir / "DATA.PCK", Dir("DATA", {Fich("VAR.DAT", "archivo1"), Fich("AMBOS.TXT", "de DATA.PCK"),
                                                      Fich("minus.txt", "nunca")}));
        EscribeArchivo(dir / "DATA2.PCK", Dir("DATA", {Fich("AMBOS.TXT", "de DATA2.PCK"), Fich("SOLO2.TXT", "solo 2"),
                                                       Dir("NUEVA", {Fich("F.TXT", "escrito?")})}));
        // This comes before the two AddPck calls because setting the directory drops the mounted
        // archives.
        EXPECT_EQ(gestor.SetDirectorio((dir.Ruta() + "/").c_str()), 0);
        EXPECT_EQ(gestor.AddPck((dir / "DATA.PCK").c_str()), 0);
        EXPECT_EQ(gestor.AddPck((dir / "DATA2.PCK").c_str()), 0);
    }
};

} // namespace

TEST(GestorFicheros, DiscoTienePrioridadSobreArchivo) {
    Instalacion ins;
    EXPECT_EQ(Lee(ins.gestor, "DATA\\VAR.DAT"), "archivo1");
    EXPECT_EQ(Lee(ins.gestor, "data\\var.dat"), "archivo1"); // upper-cased before the look-up
    // The file on disk has a lower-case path and is still found for upper-case and mixed-case
    // requests: the disk look-up ignores case, unlike the archive one.
    Crea(ins.dir / "data/var.dat", "disco");
    EXPECT_EQ(Lee(ins.gestor, "DATA\\VAR.DAT"), "disco");
    EXPECT_EQ(Lee(ins.gestor, "Data\\Var.Dat"), "disco");
    // Once the disk file is gone the archive entry shows again, so the choice is made anew on each
    // read and not remembered from the mounting.
    std::filesystem::remove(ins.dir / "data/var.dat");
    EXPECT_EQ(Lee(ins.gestor, "DATA\\VAR.DAT"), "archivo1");
}

TEST(GestorFicheros, ArchivosEnOrdenDeMontaje) {
    Instalacion ins;
    EXPECT_EQ(ins.gestor.GetNumPcks(), 2);
    // The archive mounted first wins when both hold the name.
    EXPECT_EQ(Lee(ins.gestor, "DATA\\AMBOS.TXT"), "de DATA.PCK");
    EXPECT_EQ(Lee(ins.gestor, "DATA\\SOLO2.TXT"), "solo 2");
    EXPECT_EQ(Lee(ins.gestor, "DATA\\MINUS.TXT"), "<none>"); // a lower-case name in an archive
    EXPECT_EQ(Lee(ins.gestor, "data\\minus.txt"), "<none>");
    EXPECT_EQ(Lee(ins.gestor, "DATA\\NO.TXT"), "<none>");
    EXPECT_EQ(ins.gestor.GetTamano("DATA\\SOLO2.TXT"), 6);
    EXPECT_EQ(ins.gestor.GetTamano("DATA\\NO.TXT"), -1);

    // Setting the directory again unmounts everything.
    ins.gestor.SetDirectorio((ins.dir.Ruta() + "/").c_str());
    EXPECT_EQ(ins.gestor.GetNumPcks(), 0);
    EXPECT_EQ(Lee(ins.gestor, "DATA\\VAR.DAT"), "<none>");
}

TEST(GestorFicheros, EscribirSobreUnaEntradaDelArchivoNoEscribeNada) {
    Instalacion ins;
    // No disk folder DATA\NUEVA: the open falls through to the archive, which drops writes.
    Fichero* f = ins.gestor.Open("DATA\\NUEVA\\F.TXT", 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Write("xyz", 3), 0);
    CloseFichero(f);
    EXPECT_EQ(Lee(ins.gestor, "DATA\\NUEVA\\F.TXT"), "escrito?");
    // With neither a folder on disk nor an archive entry the open fails, and it does not create
    // the missing folder.
    EXPECT_EQ(ins.gestor.Open("DATA\\OTRA\\G.TXT", 1), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ins.dir / "DATA/OTRA"));

    // With the folder on disk the file is created there and then overrides the archive.
    std::filesystem::create_directories(ins.dir / "DATA/NUEVA");
    // Mode 1 creates the file when its folder exists.
    f = ins.gestor.Open("DATA\\NUEVA\\F.TXT", 1);
    ASSERT_NE(f, nullptr);
    // WriteLine appends CR and LF. The 2 it returns is not the length of the line: six bytes reach
    // the file.
    EXPECT_EQ(f->WriteLine("hola"), 2);
    CloseFichero(f);
    EXPECT_EQ(Lee(ins.gestor, "DATA\\NUEVA\\F.TXT"), "hola\r\n");
    // Mode 2 keeps the contents and writes after them.
    f = ins.gestor.Open("DATA\\NUEVA\\F.TXT", 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Write("mas", 3), 3);
    CloseFichero(f);
    EXPECT_EQ(Lee(ins.gestor, "DATA\\NUEVA\\F.TXT"), "hola\r\nmas");
    EXPECT_EQ(ins.gestor.Open("DATA\\NUEVA\\G.TXT", 3), nullptr); // an unknown mode opens nothing on disk
}

TEST(GestorFicheros, ArchivoRotoSeAvisaYElJuegoSigue) {
    DirTemporal dir;
    MensajePantalla aviso;
    aviso.Init();
    // The global makes the notice reach this local object. It is set back to null further down,
    // before the object goes out of scope.
    g_MensajePantalla = &aviso;
    EscribeArchivo(dir / "DATA.PCK", Dir("DATA", {Fich("VAR.DAT", "bueno")}));
    std::string roto = LeeFichero(dir / "DATA.PCK");
    roto.resize(roto.size() - 60); // cut short inside the root table
    ASSERT_TRUE(EscribeFichero(dir / "DATA2.PCK", roto));

    GestorFicheros g;
    g.SetDirectorio((dir.Ruta() + "/").c_str());
    testing::internal::CaptureStderr();
    // The damaged archive returns 1 like the missing one, but only the damaged one is named on
    // stderr and in the on-screen notice.
    EXPECT_EQ(g.AddPck((dir / "DATA2.PCK").c_str()), 1);
    EXPECT_EQ(g.AddPck((dir / "NOEXISTE.PCK").c_str()), 1);
    std::string error = testing::internal::GetCapturedStderr();
    g_MensajePantalla = nullptr;
    EXPECT_NE(error.find("DATA2.PCK"), std::string::npos) << error;
    EXPECT_EQ(error.find("NOEXISTE.PCK"), std::string::npos) << error; // a missing archive is normal
    ASSERT_NE(aviso.GetTexto(), nullptr);
    EXPECT_NE(std::string(aviso.GetTexto()).find("DATA2.PCK"), std::string::npos);

    EXPECT_EQ(g.AddPck((dir / "DATA.PCK").c_str()), 0);
    // The two failed mounts leave nothing in the list, so the good archive is the only one
    // counted.
    EXPECT_EQ(g.GetNumPcks(), 1);
    EXPECT_EQ(Lee(g, "DATA\\VAR.DAT"), "bueno");
}

TEST(GestorFicheros, RutasTamanosYAtributos) {
    DirTemporal dir;
    GestorFicheros g;
    ASSERT_EQ(g.SetDirectorio((dir.Ruta() + "/").c_str()), 0);
    EXPECT_EQ(g.SetDirectorio((dir / "no-existe/").c_str()), 1);
    // Sets the valid directory again after the failed call, so the checks below don't depend on
    // what a failure leaves behind.
    g.SetDirectorio((dir.Ruta() + "/").c_str());

    char corto[8];
    g.GetRutaCompleta("DATA\\VAR.DAT", corto, sizeof corto);
    // The path is cut to fit: 8 bytes hold 7 characters and the terminator.
    EXPECT_EQ(std::string(corto), (dir.Ruta() + "/").substr(0, 7));
    char largo[512];
    g.GetRutaCompleta("DATA\\VAR.DAT", largo, sizeof largo);
    // The name is appended to the directory as it is; neither its backslash nor its case is
    // converted here.
    EXPECT_EQ(std::string(largo), dir.Ruta() + "/DATA\\VAR.DAT");

    Crea(dir / "DATA/VAR.DAT", "12345");
    EXPECT_EQ(GetTamanoFicheroDisco((dir / "DATA/VAR.DAT").c_str()), 5);
    EXPECT_EQ(GetTamanoFicheroDisco((dir / "DATA/NO.DAT").c_str()), -1);
    EXPECT_EQ(g.GetTamano("data\\var.dat"), 5);

    EXPECT_EQ(g.GetAtributos("DATA\\NO.DAT"), ATRIBUTOS_NO_EXISTE);
    EXPECT_EQ(g.GetAtributos("DATA\\VAR.DAT"), ATRIBUTO_NORMAL);
    // Only the directory bit is compared, so other bits may be set as well.
    EXPECT_EQ(g.GetAtributos("DATA") & ATRIBUTO_DIRECTORIO, ATRIBUTO_DIRECTORIO);
    ::chmod((dir / "DATA/VAR.DAT").c_str(), 0444);
    EXPECT_EQ(g.GetAtributos("DATA\\VAR.DAT"), ATRIBUTO_SOLO_LECTURA);
    // Called with just the name, SetAtributos makes the read-only file normal again.
    g.SetAtributos("DATA\\VAR.DAT");
    EXPECT_EQ(g.GetAtributos("DATA\\VAR.DAT"), ATRIBUTO_NORMAL);

    // A folder is not a file to open.
    EXPECT_EQ(g.Open("DATA", 0), nullptr);
}

TEST(XorBloque, GruposDeOchoYBytesSueltos) {
    const uint8_t bloque[11] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40, 0xF0, 0x0F, 0xFF};
    // Both start with values other than zero, so the call with false has to discard them to give
    // the expected results.
    int32_t a = 0x11111111, b = 0x22222222;
    XorBloque(bloque, 11, &a, &b, false);
    // The first four bytes of a group go into a and the next four into b, lowest byte first: 01 02
    // 03 04 becomes 0x04030201. Bytes left over after the groups of eight are XORed into a one by
    // one.
    EXPECT_EQ(uint32_t(a), 0x04030201u ^ 0xF0u ^ 0x0Fu ^ 0xFFu);
    EXPECT_EQ(uint32_t(b), 0x40302010u);
    // With true the block is folded into the values already there, and XORing the same group twice
    // gives zero.
    XorBloque(bloque, 8, &a, &b, true); // the same group again cancels out
    EXPECT_EQ(uint32_t(a), 0xF0u ^ 0x0Fu ^ 0xFFu);
    EXPECT_EQ(b, 0);
    XorBloque(bloque, 0, &a, &b, false);
    EXPECT_EQ(a, 0);
}

TEST(GestorFicheros, ChecksumDeLecturasDeDisco) {
    Instalacion ins;
    std::string datos = "0123456789ABCDEFGHIJ";
    Crea(ins.dir / "DATA/SUMA.BIN", datos);
    // The global points at the local manager while the reads run and is cleared before the test
    // ends, so it never outlives the object.
    g_GestorFicheros = &ins.gestor;

    // Opens the file and reads it in pieces of the given sizes. The buffer is reused for each
    // piece, as only the effect on the checksum matters.
    auto Lectura = [&](const char* nombre, std::initializer_list<int32_t> trozos) {
        Fichero* f = ins.gestor.Open(nombre, 0);
        EXPECT_NE(f, nullptr);
        char buf[64];
        for (int32_t n : trozos) f->Read(buf, n);
        CloseFichero(f);
    };
    // Off: nothing counts.
    Lectura("DATA\\SUMA.BIN", {20});
    EXPECT_EQ(ins.gestor.checksumA, 0);
    EXPECT_EQ(ins.gestor.checksumB, 0);

    // On: each read is folded in on its own, so the split of the reads matters.
    ins.gestor.checksumActivo = true;
    Lectura("DATA\\SUMA.BIN", {20});
    int32_t a = 0, b = 0;
    XorBloque(datos.data(), 20, &a, &b, false);
    EXPECT_EQ(ins.gestor.checksumA, a);
    EXPECT_EQ(ins.gestor.checksumB, b);

    ins.gestor.checksumA = ins.gestor.checksumB = 0;
    Lectura("DATA\\SUMA.BIN", {3, 17});
    a = b = 0;
    // The first 3 bytes are all loose ones, and the next 17 form two groups of eight starting at
    // offset 3 plus one loose byte. One read of 20 groups from offset 0 and leaves four loose
    // bytes, so the same data can give another sum.
    XorBloque(datos.data(), 3, &a, &b, true);
    XorBloque(datos.data() + 3, 17, &a, &b, true);
    EXPECT_EQ(ins.gestor.checksumA, a);
    EXPECT_EQ(ins.gestor.checksumB, b);

    // Archive entries are read from the archive's disk file, so they count too.
    ins.gestor.checksumA = ins.gestor.checksumB = 0;
    Lectura("DATA\\SOLO2.TXT", {6});
    a = b = 0;
    // Six bytes don't fill a group of eight, so they all go into a, and b is not compared.
    XorBloque("solo 2", 6, &a, &b, true);
    EXPECT_EQ(ins.gestor.checksumA, a);
    g_GestorFicheros = nullptr;

    ins.gestor.SetDirectorio((ins.dir.Ruta() + "/").c_str());
    // Setting the directory also clears the sum and switches the counting off.
    EXPECT_EQ(ins.gestor.checksumA, 0);
    EXPECT_FALSE(ins.gestor.checksumActivo);
}
