// Packed archives: what the builder packs is what the reader finds, and broken directories are refused.
#include "ConstructorDatos/EscritorPck.h"
#include "comun/Proceso.h"
#include "utils/ArchivoPck.h"
#include "utils/Fichero.h"
#include "utils/LectorBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Checks the archive reader against two sources: folders packed by the real builder, and
// directories written record by record to get layouts chosen byte by byte. A well-formed archive
// is the root's record, then tables that close with a record of type 255, then the file data. The
// tests fill a temporary folder, pack or write the archive there, open it, look entries up by path
// and read them through streams over the open archive. An archive with a broken directory must
// fail at Open and find nothing afterwards.
void Crea(const DirTemporal& dir, const std::string& ruta, const std::string& contenido) {
    std::filesystem::path p = dir / ruta;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(EscribeFichero(p.string(), contenido));
}

// Reads the entry in one call, then asks for one more byte and expects none, which proves that the
// stream stops at the entry's end and not at the archive's.
std::string LeeEntrada(ArchivoPck& pck, const EntradaPck& e) {
    FicheroPck f;
    f.Open(&pck, e.offset, e.tamano, 0);
    std::string s(size_t(e.tamano), '\0');
    EXPECT_EQ(f.Read(s.data(), e.tamano), e.tamano);
    char extra;
    EXPECT_EQ(f.Read(&extra, 1), 0);
    return s;
}

// A record is a 36-byte name and three 4-byte integers, 48 bytes in all, so record k of a
// handwritten archive starts at 48 * k. Type 0 is a file, 1 a directory and 255 the end of a
// table. The offset is that of the data for a file and of the table for a directory.
void Registro(EscritorBytes& w, const std::string& nombre, int32_t tipo, int32_t tamano, int32_t offset) {
    w.EscribeCadenaFija(nombre, 36);
    w.EscribeInt32(tipo);
    w.EscribeInt32(tamano);
    w.EscribeInt32(offset);
}

} // namespace

TEST(ArchivoPck, CarpetaEmpaquetadaSeEncuentraPorRuta) {
    DirTemporal dir;
    Crea(dir, "DATA/VAR.DAT", "variables");
    Crea(dir, "DATA/FONT/A.TXT", "en FONT");
    Crea(dir, "DATA/FONTS/FONT.CFG", "configuracion");
    Crea(dir, "DATA/FONTS/A.TXT", "en FONTS");
    Crea(dir, "DATA/sub/minusculas.txt", "minusculas");
    // A folder without files must still get a directory of its own in the archive.
    std::filesystem::create_directories(dir / "DATA/VACIA");
    ASSERT_EQ(EscribePck(dir / "DATA", dir / "DATA.PCK"), 0);

    ArchivoPck pck;
    ASSERT_EQ(pck.Open((dir / "DATA.PCK").c_str()), 0) << pck.GetError();
    const DirectorioPck& raiz = pck.GetRaiz();
    EXPECT_EQ(raiz.nombre, "DATA");
    // Asserted, not just expected, because the lines below index up to 3. The order is by stored
    // name: FONT, FONTS, SUB, VACIA.
    ASSERT_EQ(raiz.subdirectorios.size(), 4u);
    EXPECT_EQ(raiz.subdirectorios[0].nombre, "FONT");
    EXPECT_EQ(raiz.subdirectorios[1].nombre, "FONTS");
    EXPECT_EQ(raiz.subdirectorios[3].nombre, "VACIA");
    EXPECT_TRUE(raiz.subdirectorios[3].ficheros.empty());
    EXPECT_TRUE(raiz.subdirectorios[3].construido);

    struct Caso {
        const char* ruta;
        const char* contenido; // null: not found
    };
    const Caso casos[] = {
        {"DATA\\VAR.DAT", "variables"},
        {"DATA\\FONTS\\FONT.CFG", "configuracion"},
        {"DATA\\FONTS\\A.TXT", "en FONTS"}, // "FONT" is a prefix of "FONTS" but not the directory
        {"DATA\\FONT\\A.TXT", "en FONT"},
        {"DATA\\SUB\\MINUSCULAS.TXT", "minusculas"}, // the builder stores names upper-cased
        {"DATA/FONTS/FONT.CFG", "configuracion"},
        {"DATA\\FONT.CFG", nullptr},
        {"FONTS\\FONT.CFG", nullptr},           // paths start at the root's name
        {"DATA\\sub\\minusculas.txt", nullptr}, // names are compared exactly
        {"DATA\\FONTX\\A.TXT", nullptr},        // a component must match a whole name
        {"DATAX\\VAR.DAT", nullptr},
        {"DATA\\FONTS", nullptr},
        {"DATA\\VACIA\\X", nullptr},
        {"", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta);
        const EntradaPck* e = pck.Find(c.ruta);
        // Stops the test when found and expected disagree, so inside the block below the expected
        // content cannot be null.
        ASSERT_EQ(e != nullptr, c.contenido != nullptr);
        if (e) {
            EXPECT_EQ(LeeEntrada(pck, *e), c.contenido);
        }
    }
}

TEST(ArchivoPck, IdaYVueltaDevuelveLosMismosBytes) {
    DirTemporal dir;
    std::vector<std::pair<std::string, std::string>> ficheros;
    uint32_t semilla = 12345;
    for (int i = 0; i < 12; i++) {
        // Sizes run from 0 for the first file to 11 * 11 * 997 = 120637 bytes for the last, so an
        // empty entry is covered too.
        std::string contenido(size_t(i * i * 997), '\0');
        // A fixed seed gives the same bytes on every run, and taking the top 8 bits lets zeros and
        // values above 127 appear in the contents.
        for (char& c : contenido) c = char((semilla = semilla * 1103515245u + 12345u) >> 24);
        // The remainders by 3 and by 2 spread the 12 files over six folders, two in each: 4 goes
        // to D1/E0 and 5 to D2/E1.
        std::string ruta =
            "DATA/D" + std::to_string(i % 3) + "/E" + std::to_string(i % 2) + "/F" + std::to_string(i) + ".BIN";
        ficheros.push_back({ruta, contenido});
        Crea(dir, ruta, contenido);
    }
    ASSERT_EQ(EscribePck(dir / "DATA", dir / "DATA.PCK"), 0);
    ArchivoPck pck;
    ASSERT_EQ(pck.Open((dir / "DATA.PCK").c_str()), 0) << pck.GetError();
    for (const auto& [ruta, contenido] : ficheros) {
        std::string nombre = ruta;
        // Lookups here use backslashes; the names are already in upper case, as the builder stores
        // them.
        for (char& c : nombre) c = c == '/' ? '\\' : c;
        SCOPED_TRACE(nombre);
        const EntradaPck* e = pck.Find(nombre.c_str());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(LeeEntrada(pck, *e), contenido);
    }

    // Two streams read alternately: each keeps its own position in the shared archive file.
    const EntradaPck* a = pck.Find("DATA\\D1\\E0\\F4.BIN");
    const EntradaPck* b = pck.Find("DATA\\D2\\E1\\F5.BIN");
    ASSERT_TRUE(a && b);
    FicheroPck fa, fb;
    fa.Open(&pck, a->offset, a->tamano, 0);
    fb.Open(&pck, b->offset, b->tamano, 0);
    std::string la, lb;
    char ca[100], cb[100];
    for (int32_t n; (n = fa.Read(ca, sizeof ca)) > 0;) {
        la.append(ca, size_t(n));
        int32_t m = fb.Read(cb, sizeof cb);
        lb.append(cb, size_t(m));
    }
    // F4 holds 16 * 997 = 15952 bytes and F5 25 * 997 = 24925, so the first stream ends first and
    // the rest of the second is drained here.
    for (int32_t m; (m = fb.Read(cb, sizeof cb)) > 0;) lb.append(cb, size_t(m));
    EXPECT_EQ(la, ficheros[4].second);
    EXPECT_EQ(lb, ficheros[5].second);
}

TEST(ArchivoPck, NombresQueNoCabenNoSeEmpaquetan) {
    DirTemporal dir;
    // 36 letters fill the name field completely and leave no room for the closing zero.
    Crea(dir, "DATA/" + std::string(36, 'N'), "x");
    EXPECT_NE(EscribePck(dir / "DATA", dir / "LARGO.PCK"), 0);
    // A second folder, so that the long name above cannot be the cause of this refusal.
    DirTemporal otro;
    Crea(otro, "DATA/a.txt", "1");
    Crea(otro, "DATA/A.TXT", "2");
    EXPECT_NE(EscribePck(otro / "DATA", otro / "DOBLE.PCK"), 0); // the same name once upper-cased
}

TEST(ArchivoPck, ArchivosCortosOVaciosMontanSinEntradas) {
    DirTemporal dir;
    // 40 bytes are fewer than one 48-byte record. Such a file mounts as an empty archive instead
    // of failing.
    ASSERT_TRUE(EscribeFichero(dir / "CORTO.PCK", std::string(40, 'A')));
    ArchivoPck corto;
    EXPECT_EQ(corto.Open((dir / "CORTO.PCK").c_str()), 0);
    EXPECT_EQ(corto.Find("DATA\\VAR.DAT"), nullptr);

    EscritorBytes w;
    // The root's table starts right after its own record, at 48, and holds only the end record.
    Registro(w, "DATA", 1, 0, 48);
    Registro(w, "", 255, 0, 0);
    ASSERT_TRUE(EscribeFichero(dir / "VACIO.PCK", std::string(w.Datos().begin(), w.Datos().end())));
    ArchivoPck vacio;
    EXPECT_EQ(vacio.Open((dir / "VACIO.PCK").c_str()), 0) << vacio.GetError();
    EXPECT_TRUE(vacio.GetRaiz().ficheros.empty());
    EXPECT_EQ(vacio.Find("DATA\\VAR.DAT"), nullptr);

    ArchivoPck falta;
    // A missing file gives the same result as a broken one; IsFicheroEncontrado is what tells the
    // two apart.
    EXPECT_EQ(falta.Open((dir / "NOEXISTE.PCK").c_str()), 1);
    EXPECT_FALSE(falta.IsFicheroEncontrado());
}

TEST(ArchivoPck, DirectoriosRotosSeRechazan) {
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    std::vector<Caso> casos;
    // Each case gets a fresh writer, so its offsets count from 0.
    auto Construye = [](auto&& rellena) {
        EscritorBytes w;
        rellena(w);
        return w.Datos();
    };
    // The well-formed base: root, table {VAR.DAT, FONTS/{A}}, data.
    auto Valido = [&](EscritorBytes& w) {
        // Records stand at 0 DATA, 48 VAR.DAT, 96 FONTS, 144 A, then two end records at 192 and
        // 240, with the data at 6 * 48 = 288. The table of FONTS lies inside its parent's: it
        // takes 144 to 240, and the root's table goes on after it. Both files share the same four
        // bytes.
        Registro(w, "DATA", 1, 0, 48);
        Registro(w, "VAR.DAT", 0, 4, 288);
        Registro(w, "FONTS", 1, 0, 144);
        Registro(w, "A", 0, 4, 288);
        Registro(w, "", 255, 0, 0);
        Registro(w, "", 255, 0, 0);
        w.EscribeBytes("abcd", 4);
    };
    std::vector<uint8_t> base = Construye(Valido);
    // 200 bytes cut the record at 192 after its first 8 bytes.
    casos.push_back({"truncated in a table", std::vector<uint8_t>(base.begin(), base.begin() + 200)});
    // 100 bytes leave only 4 bytes of the FONTS record at 96.
    casos.push_back({"truncated in a record", std::vector<uint8_t>(base.begin(), base.begin() + 100)});
    // Offset 48 is the table that holds BUCLE itself, so following it would descend without end.
    casos.push_back({"directory pointing at its parent's table", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "BUCLE", 1, 0, 48);
                         Registro(w, "", 255, 0, 0);
                     })});
    casos.push_back({"directory pointing at itself", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "BUCLE", 1, 0, 96);
                         Registro(w, "", 255, 0, 0);
                     })});
    // A's table is the end record at 96, so the root's table goes on at 144 with B. B points at 96
    // again, whose table ends at 144, so going on from there would read B forever.
    casos.push_back({"record read again after a subdirectory", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "A", 1, 0, 96);
                         Registro(w, "", 255, 0, 0);
                         Registro(w, "B", 1, 0, 96); // its table ends where it stands
                         Registro(w, "", 255, 0, 0);
                     })});
    // The file ends at 96 with no record of type 255, and running out of bytes must not pass for
    // the end of a table.
    casos.push_back({"table without end record", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "VAR.DAT", 0, 0, 0);
                     })});
    // The name is written as raw bytes so that all 36 are letters and no zero closes it.
    casos.push_back({"unterminated name", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         w.EscribeBytes(std::string(36, 'N').data(), 36);
                         w.EscribeInt32(0), w.EscribeInt32(0), w.EscribeInt32(0);
                         Registro(w, "", 255, 0, 0);
                     })});
    casos.push_back({"unterminated root name", Construye([](EscritorBytes& w) {
                         w.EscribeBytes(std::string(36, 'R').data(), 36);
                         w.EscribeInt32(1), w.EscribeInt32(0), w.EscribeInt32(48);
                         Registro(w, "", 255, 0, 0);
                     })});
    // Three records and five bytes make 149, while the entry claims 140 + 10 = 150: one byte too
    // many.
    casos.push_back({"entry data past the end", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "VAR.DAT", 0, 10, 140);
                         Registro(w, "", 255, 0, 0);
                         w.EscribeBytes("0123456789", 5);
                     })});
    // Added in 32 bits, the two values wrap to -2, which would pass a plain comparison with the
    // file size.
    casos.push_back({"entry offset overflowing", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "VAR.DAT", 0, 0x7FFFFFFF, 0x7FFFFFFF);
                         Registro(w, "", 255, 0, 0);
                     })});
    // Offset plus size is -1 here, which is below the file size, so the sign needs a check of its
    // own.
    casos.push_back({"negative size", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "VAR.DAT", 0, -1, 0);
                         Registro(w, "", 255, 0, 0);
                     })});
    // Here the sum is 0, so again only a check of the sign refuses it.
    casos.push_back({"negative offset", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "VAR.DAT", 0, 1, -1);
                         Registro(w, "", 255, 0, 0);
                     })});
    casos.push_back({"directory table past the end", Construye([](EscritorBytes& w) {
                         Registro(w, "DATA", 1, 0, 48);
                         Registro(w, "FONTS", 1, 0, 100000);
                         Registro(w, "", 255, 0, 0);
                     })});
    // The file is the root's record alone, 48 bytes, with its table said to be at 4800.
    casos.push_back({"root table past the end", Construye([](EscritorBytes& w) { Registro(w, "DATA", 1, 0, 4800); })});

    DirTemporal dir;
    ASSERT_TRUE(EscribeFichero(dir / "BASE.PCK", std::string(base.begin(), base.end())));
    ArchivoPck bueno;
    // The base must open first; otherwise the refusals below could come from the way these
    // archives are written and not from the defect each case adds.
    ASSERT_EQ(bueno.Open((dir / "BASE.PCK").c_str()), 0) << bueno.GetError();
    ASSERT_NE(bueno.Find("DATA\\FONTS\\A"), nullptr);
    ASSERT_NE(bueno.Find("DATA\\VAR.DAT"), nullptr);

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(EscribeFichero(dir / "MALO.PCK", std::string(c.bytes.begin(), c.bytes.end())));
        ArchivoPck pck;
        EXPECT_EQ(pck.Open((dir / "MALO.PCK").c_str()), 1);
        EXPECT_TRUE(pck.IsFicheroEncontrado());
        EXPECT_FALSE(pck.IsMontado());
        EXPECT_FALSE(pck.GetError().empty());
        // After a refusal nothing read before the defect may remain: lookups find nothing and
        // reads give 0 bytes.
        EXPECT_EQ(pck.Find("DATA\\VAR.DAT"), nullptr);
        EXPECT_EQ(pck.LeeEn(0, nullptr, 0), 0);
    }
}

TEST(ArchivoPck, ExtraeReproduceLaCarpeta) {
    DirTemporal dir;
    Crea(dir, "DATA/VAR.DAT", "variables");
    Crea(dir, "DATA/FONTS/FONT.CFG", "configuracion");
    std::filesystem::create_directories(dir / "DATA/VACIA");
    ASSERT_EQ(EscribePck(dir / "DATA", dir / "DATA.PCK"), 0);
    ArchivoPck pck;
    ASSERT_EQ(pck.Open((dir / "DATA.PCK").c_str()), 0);
    // The root's name becomes a folder under the target, hence SALIDA/DATA in the paths below.
    ASSERT_EQ(pck.Extrae((dir / "SALIDA").c_str()), 0);
    EXPECT_EQ(LeeFichero(dir / "SALIDA/DATA/VAR.DAT"), "variables");
    EXPECT_EQ(LeeFichero(dir / "SALIDA/DATA/FONTS/FONT.CFG"), "configuracion");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "SALIDA/DATA/VACIA"));

    // A name that would step out of the target folder is not written.
    NodoPck raiz{"DATA", true, {}, {}};
    NodoPck fuera{"..", false, {'x'}, {}};
    raiz.hijos.push_back(fuera);
    std::vector<uint8_t> bytes;
    ASSERT_FALSE(ConstruyePck(raiz, bytes)); // the builder refuses it too, so write it by hand
    EscritorBytes w;
    Registro(w, "DATA", 1, 0, 48);
    // The single data byte follows three records, at 3 * 48 = 144.
    Registro(w, "..", 0, 1, 144);
    Registro(w, "", 255, 0, 0);
    w.EscribeBytes("x", 1);
    ASSERT_TRUE(EscribeFichero(dir / "FUERA.PCK", std::string(w.Datos().begin(), w.Datos().end())));
    ArchivoPck malo;
    // Open accepts this name; the refusal has to come from Extrae.
    ASSERT_EQ(malo.Open((dir / "FUERA.PCK").c_str()), 0);
    EXPECT_NE(malo.Extrae((dir / "X/Y").c_str()), 0);
}
