// Player profiles and the profiles file: creation, changes, reading back, damaged files and safe
// replacement.
#include "Menus/EntornoMenus.h"

#include "comun/FicheroMemoria.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/LectorBytes.h"
#include "utils/ParserMsb.h"

#include <filesystem>

namespace {

// Exercises player profiles through the global g_Perfiles and the profiles file on disk. A test
// changes profiles in memory or writes a file by hand, then Reinicia throws the object away and
// loads a new one, so what is checked afterwards came from disk. FicheroPerfilesManual builds the
// binary layout piece by piece, which lets a test cut it short or make its counts lie. Load may
// create a default profile and set a damaged file aside, while LoadFichero just reports a result
// code. References to a profile must be fetched again after Reinicia.
class PerfilesTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        // The campaign must be in place before a test calls Load, because a new profile's first
        // mission record comes from it: SB, the first name here, is the one the tests find already
        // reached.
        Campana(TextoCampana({"SB", "KW", "HL", "ZZ", "EE"}));
    }

    // Reads the file written so far into a fresh Perfiles, as a restart would.
    void Reinicia() {
        // Changes that never reached the file are lost here, and pointers into the old profiles
        // dangle from this line on.
        delete g_Perfiles;
        g_Perfiles = new Perfiles;
        g_Perfiles->Load();
    }

    std::vector<uint8_t> Bytes() const {
        std::string s = LeeFichero(RutaPerfiles());
        return std::vector<uint8_t>(s.begin(), s.end());
    }
};

// A profiles file made by hand: header and records.
struct FicheroPerfilesManual {
    // Left open to the tests, so they can append sections or broken records after what the helper
    // methods write.
    EscritorBytes w;
    // Writes the 16-byte header: magic, next identifier, game difficulty, profile count. The count
    // n is taken on trust and not tied to the calls to Perfil that follow, so a test can announce
    // more records than it writes.
    explicit FicheroPerfilesManual(int32_t siguiente, uint32_t n, int32_t dificultad = 1) {
        w.EscribeUint32(kMagicPerfiles);
        w.EscribeInt32(siguiente);
        w.EscribeInt32(dificultad);
        w.EscribeUint32(n);
    }
    // A text is a four-byte length followed by its bytes, with no terminator. An empty text is
    // therefore four zero bytes.
    void Texto(const std::string& s) {
        w.EscribeUint32(uint32_t(s.size()));
        w.EscribeBytes(s.data(), s.size());
    }
    // A profile with one mission record whose name is given by its stored value.
    void Perfil(int32_t id, const std::string& nombre, int32_t misCodificado) {
        // The order of these writes is the file format, so it must change together with the
        // reader. With a three-letter name the whole record takes 256 bytes, 180 of them the block
        // of 45 integers in the mission record.
        w.EscribeInt32(id);
        Texto(nombre);
        w.EscribeInt32(0);
        // Three rank values, 12 bytes, between the profile's difficulty and its count of mission
        // records.
        for (int i = 0; i < 3; i++) w.EscribeInt32(0);
        w.EscribeUint32(1);
        w.EscribeInt32(misCodificado);
        w.EscribeInt32(2); // folder "SB"
        for (int i = 0; i < 45; i++) w.EscribeInt32(0);
        w.EscribeUint32(0); // flags
        Texto("-");
        Texto("-");
        w.EscribeUint32(1); // one slot
        Texto("partida");
        Texto("");
        Texto("");
    }
};

// The already-introduced entity kinds: a save during a mission takes the selected profile's flag
// words from the world (kinds 0 to 129 in five words), the other profiles keep theirs, and a
// mission's world gets back the kinds a profile holds.
TEST_F(PerfilesTest, LasClasesYaPresentadasPasanDelMundoAlPerfilYVuelven) {
    g_Perfiles->Load();
    const int32_t ana = g_Perfiles->AddPerfil("Ana");
    const int32_t luis = g_Perfiles->AddPerfil("Luis");
    // The two profiles start with different words, so the test can tell whether a save touched the
    // wrong one.
    g_Perfiles->FindPorId(ana)->flags = {7};
    g_Perfiles->FindPorId(luis)->flags = {1};
    // The session's profile decides who receives the world's kinds. It is held as an identifier,
    // so it stays valid when Reinicia rebuilds the profiles.
    g_SesionJuego->idPerfil = luis;
    Mundo* anterior = g_Mundo;
    {
        Mundo mundo;
        g_Mundo = &mundo;
        // Kinds 130 and 131 lie just past the stored range. They are set so that the test fails if
        // a save lets them through into the spare bits of the fifth word.
        for (int32_t k : {3, 40, 129, 130, 131}) mundo.SetTipoVisto(k);
        // Between missions nothing is taken from a world that holds none.
        g_Perfiles->Save();
        Reinicia();
        EXPECT_EQ(g_Perfiles->FindPorId(luis)->flags, (std::vector<uint32_t>{1}));
        // This mark is what makes Save read the world: the same call a few lines earlier, with the
        // mark unset, left Luis with his own word.
        mundo.cargado = 1;
        g_Perfiles->Save();
        mundo.cargado = 0;
        // The local world dies at the end of this block, so the global pointer has to be put back
        // before the next Reinicia runs.
        g_Mundo = anterior;
    }
    Reinicia();
    // Kind k is bit k % 32 of word k / 32: 3 gives 0x8 in word 0, 40 gives bit 8 (0x100) in word
    // 1, and 129 gives bit 1 (0x2) in word 4.
    EXPECT_EQ(g_Perfiles->FindPorId(luis)->flags, (std::vector<uint32_t>{0x8, 0x100, 0, 0, 0x2}));
    EXPECT_EQ(g_Perfiles->FindPorId(ana)->flags, (std::vector<uint32_t>{7}));

    Mundo otro;
    g_Perfiles->FindPorId(luis)->AplicaFlags(otro);
    for (int32_t k = 0; k < Mundo::kNumTiposVistos; k++)
        EXPECT_EQ(otro.IsTipoVisto(k), k == 3 || k == 40 || k == 129) << k;
}

} // namespace

TEST_F(PerfilesTest, PrimerArranqueCreaElPerfilPorDefecto) {
    ASSERT_EQ(g_Perfiles->Load(), 0);
    ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 1);
    Perfil& p = *g_Perfiles->GetPerfil(0);
    EXPECT_EQ(p.nombre, "DEFA");
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.dificultad, 0);
    EXPECT_EQ(p.GetNumHuecos(), 10);
    EXPECT_FALSE(p.GetHueco(0)->descripcion);
    // The lookup ignores case: the record is found with a lower-case mission name.
    RegistroMision* sb = p.FindMision("sb", "SB");
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sb->estado[0], 1);
    EXPECT_EQ(sb->estado[1], 1);
    EXPECT_EQ(sb->estado[2], 1);

    // Load alone has already written the file; no Save was called. The magic is compared with a
    // literal so that a change to the constant, which would orphan existing files, is noticed.
    std::vector<uint8_t> b = Bytes();
    LectorBytes r(b);
    uint32_t magic = 0;
    int32_t siguiente = -1;
    ASSERT_TRUE(r.LeeUint32(magic) && r.LeeInt32(siguiente));
    EXPECT_EQ(magic, 0x50455230u);
    // The default profile took identifier 0, so the next one is 1.
    EXPECT_EQ(siguiente, 1);
}

TEST_F(PerfilesTest, CrearRenombrarBorrarYSobrevivirAUnReinicio) {
    g_Perfiles->Load();
    int32_t ana = g_Perfiles->AddPerfil("Ana");
    int32_t luis = g_Perfiles->AddPerfil("Luis");
    EXPECT_EQ(ana, 1);
    EXPECT_EQ(luis, 2);
    g_Perfiles->RenombraPerfil(ana, "Ana Maria");
    g_Perfiles->SetDificultadPerfil(luis, 2);
    g_Perfiles->SetDificultad(1);
    g_Perfiles->SetHuecoPerfil(luis, 3, "antes del puente", "01/02/03", "10:11");
    g_Perfiles->FindPorId(luis)->SetClavePartidaRed("clave");
    // Assigned straight to the field, which writes nothing by itself. It reaches the file with the
    // later calls, at the latest BorraPerfil, which saves the whole set. The top bit of the last
    // word checks that the words are kept as unsigned 32-bit values.
    g_Perfiles->FindPorId(luis)->flags = {1, 2, 3, 4, 0x80000000u};
    g_Perfiles->RegistraMisionJugada(luis, "KW", "KW");
    g_Perfiles->BorraPerfil(0);

    Reinicia();
    ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 2);
    // The game's difficulty (1) and Luis's own (2) are separate values, and both have to come
    // back.
    EXPECT_EQ(g_Perfiles->dificultad, 1);
    EXPECT_EQ(Perfiles::GetDificultadActual(), 1);
    // FindPerfil ignores case and returns the identifier, not the position: Ana is now first in
    // the list but still answers 1. A name nobody has gives -1.
    EXPECT_EQ(g_Perfiles->FindPerfil("ANA MARIA"), ana);
    EXPECT_EQ(g_Perfiles->FindPerfil("Nadie"), -1);
    Perfil& l = *g_Perfiles->FindPorId(luis);
    EXPECT_EQ(l.nombre, "Luis");
    EXPECT_EQ(l.dificultad, 2);
    ASSERT_EQ(l.GetNumHuecos(), 10);
    EXPECT_EQ(l.GetHueco(3)->descripcion.value_or(""), "antes del puente");
    EXPECT_EQ(l.GetHueco(3)->fecha.value_or(""), "01/02/03");
    EXPECT_EQ(l.GetHueco(3)->hora.value_or(""), "10:11");
    EXPECT_FALSE(l.GetHueco(2)->descripcion);
    EXPECT_EQ(l.claveRed.value_or(""), "clave");
    EXPECT_EQ(l.misionRed.value_or(""), "-") << "a missing network text is stored as \"-\"";
    EXPECT_EQ(l.flags, (std::vector<uint32_t>{1, 2, 3, 4, 0x80000000u}));
    ASSERT_NE(l.FindMision("KW", "KW"), nullptr);
    EXPECT_EQ(l.FindMision("KW", "KW")->estado[1], 1);
    EXPECT_EQ(g_Perfiles->siguienteId, 3);
}

TEST_F(PerfilesTest, BorrarElMayorBajaElSiguienteIdentificador) {
    g_Perfiles->Load();
    g_Perfiles->AddPerfil("uno");
    int32_t dos = g_Perfiles->AddPerfil("dos");
    g_Perfiles->BorraPerfil(1);
    EXPECT_EQ(g_Perfiles->siguienteId, 3) << "deleting a lower identifier keeps it";
    g_Perfiles->BorraPerfil(dos);
    // Deleting the highest identifier recomputes the next one from what is left. With 0 as the
    // sole survivor it becomes 1, not 2, because 1 was freed earlier. With no profiles left it
    // returns to 0.
    EXPECT_EQ(g_Perfiles->siguienteId, 1);
    g_Perfiles->BorraPerfil(0);
    EXPECT_EQ(g_Perfiles->siguienteId, 0);
    // An unknown identifier is ignored.
    g_Perfiles->BorraPerfil(42);
    EXPECT_EQ(g_Perfiles->GetNumPerfiles(), 0);
}

TEST_F(PerfilesTest, DificultadFueraDeRangoNoCambiaNada) {
    g_Perfiles->Load();
    // Valid difficulties are 0 to 2. A setter given 3 leaves the old value alone and does not
    // clamp it.
    g_Perfiles->SetDificultad(3);
    g_Perfiles->SetDificultadPerfil(0, 3);
    EXPECT_EQ(Perfiles::GetDificultadActual(), 0);
    EXPECT_EQ(g_Perfiles->FindPorId(0)->dificultad, 0);
    g_SesionJuego->idPerfil = 0;
    g_Perfiles->SetDificultadPerfil(0, 2);
    // Copies the difficulty of the session's profile to the game, which is why idPerfil is set
    // first.
    AplicaDificultadPerfil();
    EXPECT_EQ(Perfiles::GetDificultadActual(), 2);
}

// The structured-text reader and the simulation pick difficulty-dependent values by the game's
// current difficulty: the global profiles tell both each change, and the first difficulty once
// they are gone.
TEST_F(PerfilesTest, LaDificultadActualLlegaAlLectorDeTextoEstructurado) {
    auto igual = [](int32_t d) {
        EXPECT_EQ(ParserMsb::GetDificultad(), d);
        EXPECT_EQ(GetEstadoPartida().dificultad, d);
    };
    g_Perfiles->Load();
    igual(0);
    g_Perfiles->SetDificultad(2);
    igual(2);
    g_Perfiles->SetDificultad(7);
    igual(2);
    // Deleting the old object resets both readers to 0, as the end of this test shows, so finding
    // 2 afterwards proves that Load passes on the difficulty it reads.
    Reinicia();
    {
        SCOPED_TRACE("read back from the file");
        igual(2);
    }
    delete g_Perfiles;
    g_Perfiles = nullptr;
    igual(0);
    // Puts a live object back in the global, which the test found non-null and must not leave
    // empty.
    g_Perfiles = new Perfiles;
}

TEST_F(PerfilesTest, NombresDeDificultad) {
    EXPECT_EQ(GetDificultadNombre("dificil"), 2);
    EXPECT_EQ(GetDificultadNombre("Normal"), 1);
    // An unknown name and a null pointer both fall back to 0, the first difficulty. In the other
    // direction an index out of range gives a fixed text, or 0 where a numeric identifier is
    // returned.
    EXPECT_EQ(GetDificultadNombre("EXTREMO"), 0);
    EXPECT_EQ(GetDificultadNombre(nullptr), 0);
    EXPECT_STREQ(GetNombreDificultad(7), "DESCONOCIDO");
    EXPECT_STREQ(GetNombreDificultad(2), "DIFICIL");
    EXPECT_STREQ(GetTextoDificultad(1), "DIFN");
    EXPECT_STREQ(GetTextoDificultad(3), "DESCONOCIDO");
    EXPECT_EQ(GetIdTextoDificultad(0u), int32_t(0x44494646));
    EXPECT_EQ(GetIdTextoDificultad(3u), 0);
}

TEST_F(PerfilesTest, NombresDeMisionEnElFichero) {
    g_Perfiles->Load();
    Perfil& p = *g_Perfiles->GetPerfil(0);
    p.misiones.push_back(std::make_unique<RegistroMision>());
    p.misiones.back()->mis = "QX"; // not in the name table
    p.misiones.back()->dir = "pt"; // in the folder table, any case
    g_Perfiles->Save();
    std::vector<uint8_t> b = Bytes();
    // Header 16, id 4, name 4+4, difficulty 4, ranks 12, count 4: the first record at offset 48.
    LectorBytes r(b);
    // 16 + 4 + 8 + 4 + 12 = 44 is where the count of mission records sits, right after the ranks.
    ASSERT_TRUE(r.VeA(44));
    uint32_t m = 0;
    ASSERT_TRUE(r.LeeUint32(m));
    bool visto = false;
    for (uint32_t i = 0; i < m; i++) {
        int32_t mis = 0, dir = 0;
        ASSERT_TRUE(r.LeeInt32(mis) && r.LeeInt32(dir));
        // A name missing from the table is stored as its own characters, the first in the lowest
        // byte: Q (0x51) and X (0x58) give 0x5851. A name in the table is stored as its small
        // index.
        if (mis == int32_t('Q' | ('X' << 8))) {
            EXPECT_EQ(dir, 13) << "PT is folder 13";
            visto = true;
        }
        if (i == 0) {
            EXPECT_EQ(mis, 4) << "SB is name 4";
        }
        // A record is 188 bytes: two integers for the names, already read, and 45 more integers to
        // step over.
        ASSERT_TRUE(r.Salta(180));
    }
    EXPECT_TRUE(visto);
    Reinicia();
    EXPECT_NE(g_Perfiles->GetPerfil(0)->FindMision("QX", "PT"), nullptr) << "a short name reads back unchanged";
}

// The four-byte name field holds just PUER of PUERTO. If the rest were lost on reading, the
// campaign would not recognise the record and would open another at every start, making the file
// grow.
TEST_F(PerfilesTest, UnNombreLargoSeGuardaEnteroYElFicheroNoCrece) {
    Campana(TextoCampana({"SB", "PUERTO", "KW"}));
    g_Perfiles->Load();
    const int32_t id = g_Perfiles->GetPerfil(0)->id;
    g_Perfiles->RegistraMisionJugada(id, "PUERTO", "PUERTO");
    const size_t tras1 = Bytes().size();
    const size_t registros = g_Perfiles->FindPorId(id)->misiones.size();
    // Each start of the mission reads the file again and registers it again.
    for (int vez = 2; vez <= 4; vez++) {
        SCOPED_TRACE(vez);
        Reinicia();
        Perfil& p = *g_Perfiles->FindPorId(id);
        ASSERT_NE(p.FindMision("PUERTO", "PUERTO"), nullptr) << "the record keeps the whole name";
        // The shortened form must not be left behind as a record beside the whole name.
        EXPECT_EQ(p.FindMision("PUER", "PUER"), nullptr);
        EXPECT_EQ(p.misiones.size(), registros) << "the campaign opens no second record of it";
        g_Perfiles->RegistraMisionJugada(id, "PUERTO", "PUERTO");
        EXPECT_EQ(Bytes().size(), tras1);
    }
}

TEST_F(PerfilesTest, NombresEnterosQueNoCasanSeIgnoran) {
    // An older file: a shortened name and nothing after the profiles, then the same file with a
    // whole-names section whose entries point nowhere, lie or name another mission.
    const int32_t puer = int32_t('P' | ('U' << 8) | ('E' << 16) | (uint32_t('R') << 24));
    struct Caso {
        const char* que;
        uint32_t perfil, registro;
        std::string mis;
        bool cabe; // the section is written whole
        const char* esperado;
    };
    const Caso casos[] = {
        {"no section", 0, 0, "", false, "PUER"},          {"whole name", 0, 0, "PUERTO", true, "PUERTO"},
        {"other mission", 0, 0, "PARIS", true, "PUER"},   {"no such profile", 5, 0, "PUERTO", true, "PUER"},
        {"no such record", 0, 3, "PUERTO", true, "PUER"}, {"cut short", 0, 0, "PUERTO", false, "PUER"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FicheroPerfilesManual f(1, 1);
        f.Perfil(0, "Ana", puer);
        // An empty name stands for the older layout, where the file ends right after the profiles.
        // Otherwise one entry follows: profile, record, whole mission name and folder.
        if (!c.mis.empty()) {
            f.w.EscribeUint32(kMagicNombresMision);
            f.w.EscribeUint32(1);
            f.w.EscribeUint32(c.perfil);
            f.w.EscribeUint32(c.registro);
            f.Texto(c.mis);
            // Without the folder the entry ends early, and the reader must drop it although the
            // mission name is complete.
            if (c.cabe) f.Texto("SB");
        }
        ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(f.w.Datos().begin(), f.w.Datos().end())));
        Reinicia();
        ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 1);
        // A whole name is accepted when it begins with the stored short one: PUERTO agrees with
        // PUER, PARIS does not. A rejected entry costs neither the profile nor its record.
        EXPECT_NE(g_Perfiles->GetPerfil(0)->FindMision(c.esperado, "SB"), nullptr);
    }
}

TEST_F(PerfilesTest, LaPrimeraMisionSeEscribeSiempreAlcanzada) {
    g_Perfiles->Load();
    RegistroMision* sb = g_Perfiles->GetPerfil(0)->FindMision("SB", "SB");
    // Both a lowered value and a raised one are put in, and each must come back as 1. The record's
    // own contents do not survive for the campaign's first mission.
    sb->estado[0] = 0;
    sb->estado[2] = 2;
    g_Perfiles->Save();
    Reinicia();
    // Fetched again because Reinicia destroyed the record the old pointer named.
    sb = g_Perfiles->GetPerfil(0)->FindMision("SB", "SB");
    EXPECT_EQ(sb->estado[0], 1);
    EXPECT_EQ(sb->estado[1], 1);
    EXPECT_EQ(sb->estado[2], 1);
}

TEST_F(PerfilesTest, UnRegistroDanadoEnMedioNoPierdeLosDemas) {
    FicheroPerfilesManual f(3, 3);
    f.Perfil(0, "primero", 4);
    // The lowest byte is the first character, and here it is zero, so the name ends before it
    // starts. The reader still has to step over the rest of this record to find the third profile.
    f.Perfil(1, "danado", 0x7FFFFF00); // a name that reads back empty
    f.Perfil(2, "tercero", 10);
    ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(f.w.Datos().begin(), f.w.Datos().end())));
    const std::string original = LeeFichero(RutaPerfiles());
    ASSERT_EQ(g_Perfiles->Load(), 0);
    // The damaged file is kept aside; the one in its place holds what could be read.
    EXPECT_EQ(LeeFichero(RutaPerfiles() + ".bad"), original);
    // Result 0 shows that the file written in place of the damaged one reads without complaint.
    // The Load that follows replaces the profiles and does not add them a second time, so the
    // count stays at 2.
    EXPECT_EQ(g_Perfiles->LoadFichero(), 0);
    g_Perfiles->Load();
    ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 2);
    EXPECT_EQ(g_Perfiles->GetPerfil(0)->nombre, "primero");
    EXPECT_EQ(g_Perfiles->GetPerfil(1)->nombre, "tercero");
    EXPECT_NE(g_Perfiles->GetPerfil(1)->FindMision("KW", "SB"), nullptr);
    EXPECT_EQ(g_Perfiles->FindPerfil("DEFA"), -1) << "no default profile while others were read";
}

TEST_F(PerfilesTest, FicherosCortadosOMentirososSeLeenHastaDondeSePuede) {
    FicheroPerfilesManual bueno(2, 2);
    bueno.Perfil(0, "uno", 4);
    bueno.Perfil(1, "dos", 4);
    const std::vector<uint8_t> completo = bueno.w.Datos();
    struct Caso {
        const char* que;
        size_t corte;          // bytes kept
        uint32_t nPerfiles;    // the header's count
        size_t perfilesLeidos; // besides the default profile when none
    };
    // Both names have three letters, so the two records are equal in size: 528 bytes in all, less
    // the header, halved, plus the header gives 272, the exact end of the first record.
    const size_t primero = (completo.size() - 16) / 2 + 16;
    const Caso casos[] = {
        {"whole", completo.size(), 2, 2},   {"cut inside the second", completo.size() - 5, 2, 1},
        {"cut inside the first", 30, 2, 0}, {"count larger than the records", completo.size(), 1000000, 2},
        {"only the header", 16, 2, 0},      {"cut header", 10, 2, 0},
        {"first only", primero, 2, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> b(completo.begin(), completo.begin() + long(c.corte));
        // The count sits at offset 12, after magic, next identifier and difficulty. A file cut
        // inside the header has no count to patch.
        if (b.size() >= 16) {
            EscritorBytes n;
            n.EscribeUint32(c.nPerfiles);
            std::copy(n.Datos().begin(), n.Datos().end(), b.begin() + 12);
        }
        ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(b.begin(), b.end())));
        g_Perfiles->Load();
        // When no record can be read, Load supplies the default profile, so the list holds one and
        // not zero.
        size_t esperado = c.perfilesLeidos ? c.perfilesLeidos : 1;
        EXPECT_EQ(size_t(g_Perfiles->GetNumPerfiles()), esperado);
        if (!c.perfilesLeidos) {
            EXPECT_EQ(g_Perfiles->GetPerfil(0)->nombre, "DEFA");
        }
    }
}

TEST_F(PerfilesTest, LongitudesFalsasNoLeenFueraDelFichero) {
    FicheroPerfilesManual f(1, 1);
    f.w.EscribeInt32(0);
    // The name's bytes start at offset 24. Adding this length in 32 bits would wrap round to 8 and
    // look as if it fitted, so the length has to be compared with the bytes that remain.
    f.w.EscribeUint32(0xFFFFFFF0u); // name length
    f.w.EscribeBytes("abc", 3);
    ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(f.w.Datos().begin(), f.w.Datos().end())));
    EXPECT_EQ(g_Perfiles->LoadFichero(), 1);
    // LoadFichero does not create the default profile; that step belongs to Load.
    EXPECT_EQ(g_Perfiles->GetNumPerfiles(), 0);
}

TEST_F(PerfilesTest, MagiaErroneaOSinPerfilesDaElPerfilPorDefecto) {
    struct Caso {
        std::vector<uint8_t> bytes;
        int resultado;
    };
    FicheroPerfilesManual vacio(5, 0);
    // The results differ by cause: 2 for a wrong magic, 3 for a sound header with no profiles, 1
    // for a file too short. The magic is judged before the rest of the header, since the first
    // case has just eight bytes and still gives 2.
    const Caso casos[] = {
        {{'X', 'X', 'X', 'X', 0, 0, 0, 0}, 2},
        {vacio.w.Datos(), 3},
        {{0x30, 0x52}, 1},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(c.bytes.begin(), c.bytes.end())));
        // Clears the default profile left by the previous case before the raw result is checked.
        g_Perfiles->Free();
        EXPECT_EQ(g_Perfiles->LoadFichero(), c.resultado);
        g_Perfiles->Load();
        ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 1);
        EXPECT_EQ(g_Perfiles->GetPerfil(0)->nombre, "DEFA");
    }
}

TEST_F(PerfilesTest, UnPerfilVacioSeDescarta) {
    FicheroPerfilesManual f(2, 2);
    // Identifier -1 is a whole record by itself: no name or other field follows, and the next
    // profile starts four bytes later. It still counts towards the header's 2.
    f.w.EscribeInt32(-1);
    f.Perfil(1, "real", 4);
    ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(f.w.Datos().begin(), f.w.Datos().end())));
    g_Perfiles->Load();
    ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 1);
    EXPECT_EQ(g_Perfiles->GetPerfil(0)->nombre, "real");
}

TEST_F(PerfilesTest, UnEscritorQueFallaDejaElFicheroAnterior) {
    g_Perfiles->Load();
    g_Perfiles->AddPerfil("guardado");
    const std::string antes = LeeFichero(RutaPerfiles());
    ASSERT_FALSE(antes.empty());

    // The disk fills up after 20 bytes: the old file must stay whole.
    static std::string rutaIntento;
    g_Perfiles->SetAbreFichero([](const char* nombre, int modo) -> Fichero* {
        rutaIntento = nombre;
        auto* f = new FicheroDisco;
        // The file is really created on disk, so the later check that the temporary one was
        // removed has something to prove.
        if (f->Open(g_GestorFicheros->GetRutaCompleta(nombre).c_str(), modo) != 0) {
            delete f;
            return nullptr;
        }
        delete f; // created, then handed over as a stream that fails
        // Twenty bytes let the 16-byte header through and fail inside the first profile, a partial
        // write and not an immediate refusal.
        return new FicheroMemoria({}, 20);
    });
    g_Perfiles->AddPerfil("perdido");
    EXPECT_EQ(LeeFichero(RutaPerfiles()), antes);
    EXPECT_NE(rutaIntento, Perfiles::kFichero) << "the file is never opened for writing in place";
    EXPECT_FALSE(
        PlataformaExiste(g_GestorFicheros->GetRutaCompleta((std::string(Perfiles::kFichero) + ".TMP").c_str())))
        << "the temporary file is removed";

    // The other way to fail: the file cannot be opened at all.
    g_Perfiles->SetAbreFichero([](const char*, int) -> Fichero* { return nullptr; });
    g_Perfiles->AddPerfil("tampoco");
    EXPECT_EQ(LeeFichero(RutaPerfiles()), antes);

    // A null function brings back normal opening, needed before the restart reads the real file.
    g_Perfiles->SetAbreFichero(nullptr);
    Reinicia();
    // The default profile and "guardado". The two added while writing failed existed in memory
    // only.
    EXPECT_EQ(g_Perfiles->GetNumPerfiles(), 2);
    EXPECT_EQ(g_Perfiles->FindPerfil("perdido"), -1);
}

TEST_F(PerfilesTest, FicheroIlegibleSeConservaSinPisarCopiasAnteriores) {
    // Another program's file, then one cut inside its header: each is kept under a new name and the
    // default profile takes their place.
    const std::string ajeno = "XXXX ficheros de otro programa";
    // The correct magic in file order, lowest byte first, then one byte of the next identifier.
    const std::string cortado = std::string("\x30\x52\x45\x50\x01", 5);
    ASSERT_TRUE(EscribeFichero(RutaPerfiles(), ajeno));
    testing::internal::CaptureStderr();
    g_Perfiles->Load();
    std::string err = testing::internal::GetCapturedStderr();
    // The message must name the copy, so that the player can find the old file.
    EXPECT_NE(err.find("OUTPUT\\PERFILES.DAT.bad"), std::string::npos) << err;
    ASSERT_TRUE(EscribeFichero(RutaPerfiles(), cortado));
    Reinicia();
    EXPECT_EQ(LeeFichero(RutaPerfiles() + ".bad"), ajeno);
    // The name .bad was taken by the first copy, so the second gets a number and the first stays
    // intact.
    EXPECT_EQ(LeeFichero(RutaPerfiles() + ".bad2"), cortado);
    ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 1);
    EXPECT_EQ(g_Perfiles->GetPerfil(0)->nombre, "DEFA");
    // A good file is not moved.
    Reinicia();
    EXPECT_FALSE(std::filesystem::exists(RutaPerfiles() + ".bad3"));
    // A missing file is simply created.
    std::filesystem::remove(RutaPerfiles());
    Reinicia();
    EXPECT_FALSE(std::filesystem::exists(RutaPerfiles() + ".bad3"));
    EXPECT_TRUE(std::filesystem::exists(RutaPerfiles()));
}

TEST_F(PerfilesTest, CabeceraFueraDeRangoSeCorrige) {
    struct Caso {
        int32_t siguiente, dificultad;
        int32_t dificultadLeida;
    };
    // Records with identifiers 3 and 7: the next identifier goes past 7 unless already beyond.
    const Caso casos[] = {
        {INT32_MAX, 1, 1}, {-1, 2, 2}, {INT32_MIN, -5, 0}, {0, 9, 2}, {5, 0, 0}, {20, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.siguiente);
        FicheroPerfilesManual f(c.siguiente, 2, c.dificultad);
        f.Perfil(3, "tres", 4);
        f.Perfil(7, "siete", 4);
        ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(f.w.Datos().begin(), f.w.Datos().end())));
        // Two starts, a new profile in each: every profile stays, each with its own identifier.
        Reinicia();
        // A difficulty read from the file is clamped to 0 to 2 (-5 becomes 0, 9 becomes 2), unlike
        // SetDificultad, which ignores such a value.
        EXPECT_EQ(g_Perfiles->dificultad, c.dificultadLeida);
        int32_t a = g_Perfiles->AddPerfil("nuevo1");
        Reinicia();
        int32_t b = g_Perfiles->AddPerfil("nuevo2");
        Reinicia();
        ASSERT_EQ(g_Perfiles->GetNumPerfiles(), 4);
        // A stored next identifier is kept when it is above 7 and below INT32_MAX: 20 stays 20,
        // while 5 would collide on reaching 7 and becomes 8. INT32_MAX is refused because nothing
        // could follow it.
        const int32_t esperado = c.siguiente > 7 && c.siguiente < INT32_MAX ? c.siguiente : 8;
        EXPECT_EQ(a, esperado);
        EXPECT_EQ(b, esperado + 1);
        EXPECT_EQ(g_Perfiles->FindPerfil("nuevo1"), a);
        EXPECT_EQ(g_Perfiles->FindPerfil("nuevo2"), b);
        EXPECT_EQ(g_Perfiles->FindPerfil("tres"), 3);
        EXPECT_GT(g_Perfiles->siguienteId, b);
    }
}

TEST_F(PerfilesTest, IdentificadoresEnElTopeDelRangoNoSeDesbordan) {
    // A record that already holds INT32_MAX: new profiles take free identifiers, never -1 or a used one.
    FicheroPerfilesManual f(INT32_MAX, 2);
    f.Perfil(0, "cero", 4);
    f.Perfil(INT32_MAX, "tope", 4);
    ASSERT_TRUE(EscribeFichero(RutaPerfiles(), std::string(f.w.Datos().begin(), f.w.Datos().end())));
    Reinicia();
    // One past the highest identifier would overflow, so the lowest free one is used: 0 is taken,
    // which gives 1 and then 2. Once 0 is deleted it is handed out again.
    EXPECT_EQ(g_Perfiles->AddPerfil("a"), 1);
    EXPECT_EQ(g_Perfiles->AddPerfil("b"), 2);
    g_Perfiles->BorraPerfil(0);
    EXPECT_EQ(g_Perfiles->AddPerfil("c"), 0);
    Reinicia();
    EXPECT_EQ(g_Perfiles->GetNumPerfiles(), 4);
    EXPECT_EQ(g_Perfiles->FindPerfil("tope"), INT32_MAX);
}
