// The network mission list: its keys and defaults, types, bounds, the missing file, the builder's
// file read back and the rows the current profile has opened.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorMisionesRed.h"
#include "Red/ListaMisionesRed.h"

#include <string>

namespace {

using ListaMisionesRedTest = EntornoMenus;

// Passes the length along with the text and returns the loader's result, where 0 means success.
int CargaTextoRed(ListaMisionesRed& l, const std::string& t) { return l.LoadTexto(t.data(), t.size()); }

} // namespace

TEST_F(ListaMisionesRedTest, LeeLasClavesYSusValoresPorDefecto) {
    ListaMisionesRed l;
    // Longer than the 256-byte text buffer, so that 255 characters remain beside the terminator.
    const std::string largo(300, 'x');
    ASSERT_EQ(CargaTextoRed(l, "( [ .MIS PUERTO .CAMPAIGN CAMPA .DIR PDIR .HTIT MT01 .TIPO COOPERATIVA ]\n"
                               "  [ .MIS SOLO .TIPO versus ]\n"
                               "  [ .TIPO duelo .MIS " +
                                   largo + " ]\n  [ ] )"),
              0);
    EXPECT_TRUE(l.IsCargada());
    ASSERT_EQ(l.GetNumMisiones(), 4);
    const MisionRed& a = *l.GetMision(0);
    EXPECT_EQ(a.Mis, "PUERTO");
    EXPECT_EQ(a.Campana, "CAMPA");
    EXPECT_EQ(a.Dir, "PDIR");
    // The title is a C string pointer and not a std::string, so a row without .HTIT can be told
    // apart by its null pointer.
    EXPECT_STREQ(a.Titulo, "MT01");
    EXPECT_EQ(a.Tipo, kMisionRedCooperativa);
    const MisionRed& b = *l.GetMision(1);
    EXPECT_EQ(b.Dir, "SOLO") << "DIR defaults to MIS";
    EXPECT_EQ(b.Campana, "");
    EXPECT_EQ(b.Titulo, nullptr);
    EXPECT_EQ(b.Tipo, kMisionRedVersus) << "letter case is ignored";
    // An unknown type does not reject the row, and giving .TIPO before .MIS makes no difference.
    EXPECT_EQ(l.GetMision(2)->Tipo, kMisionRedDesconocida);
    EXPECT_EQ(l.GetMision(2)->Mis.size(), 255u) << "texts are cut to their 256-byte buffer";
    // Even the empty row [ ] counts as a mission, with every text at its default.
    EXPECT_EQ(l.GetMision(3)->Mis, "");
    EXPECT_EQ(l.GetMision(3)->Tipo, kMisionRedDesconocida);

    // The indices -1 and 4 lie just outside the four rows. Rows 2 and 3 are valid but have no type
    // text, so a null text does not prove a bad index.
    struct {
        int32_t indice;
        const char* tipo;
    } casos[] = {{-1, nullptr}, {0, "COOPERATIVA"}, {1, "VERSUS"}, {2, nullptr}, {3, nullptr}, {4, nullptr}};
    for (auto c : casos) {
        SCOPED_TRACE(c.indice);
        if (c.tipo)
            EXPECT_STREQ(l.GetTipoTexto(c.indice), c.tipo);
        else
            EXPECT_EQ(l.GetTipoTexto(c.indice), nullptr);
        EXPECT_EQ(l.EsIndiceValido(c.indice), c.indice >= 0 && c.indice < 4);
        EXPECT_EQ(l.GetMision(c.indice) != nullptr, c.indice >= 0 && c.indice < 4);
    }

    ASSERT_EQ(CargaTextoRed(l, "( [ .MIS OTRA ] )"), 0);
    EXPECT_EQ(l.GetNumMisiones(), 1) << "a new read replaces the old rows";
}

TEST_F(ListaMisionesRedTest, NombresDeTipo) {
    struct {
        const char* nombre;
        int32_t tipo;
    } casos[] = {{"COOPERATIVA", 0}, {"cooperativa", 0}, {"Versus", 1}, {"", -1}, {"VERSUS ", -1}, {nullptr, -1}};
    // Names must match whole apart from letter case: "VERSUS " with its trailing space is unknown,
    // and so is a null name.
    for (auto c : casos) EXPECT_EQ(GetTipoMisionRed(c.nombre), c.tipo) << (c.nombre ? c.nombre : "(null)");
    EXPECT_STREQ(GetNombreTipoMisionRed(0), "COOPERATIVA");
    EXPECT_STREQ(GetNombreTipoMisionRed(1), "VERSUS");
    EXPECT_EQ(GetNombreTipoMisionRed(2), nullptr);
    EXPECT_EQ(GetNombreTipoMisionRed(-1), nullptr);
}

TEST_F(ListaMisionesRedTest, SinFicheroLaListaQuedaVaciaYCargada) {
    ListaMisionesRed l;
    // A row is loaded first so that the empty list below proves that Load clears what was there.
    ASSERT_EQ(CargaTextoRed(l, "( [ .MIS A ] )"), 0);
    EXPECT_EQ(l.Load(), 0);
    EXPECT_TRUE(l.IsCargada());
    EXPECT_EQ(l.GetNumMisiones(), 0);
    // The second row is never closed. The good row before it is lost as well: a broken list is not
    // kept in part.
    ASSERT_TRUE(EscribeFichero(dir_ / "DATA/MISIONES/MisionesRed.dat", "( [ .MIS A ] [ roto"));
    EXPECT_EQ(l.Load(), 0) << "a list that does not parse reads as empty";
    EXPECT_EQ(l.GetNumMisiones(), 0);
}

TEST_F(ListaMisionesRedTest, LeeLaListaQueEscribeElConstructor) {
    std::string texto;
    ASSERT_TRUE(EscribeListaMisionesRed(ListaMisionesRedDemo(), texto));
    // This is the path that Load reads, so the writer's output goes through the real file and
    // back.
    ASSERT_TRUE(EscribeFichero(dir_ / "DATA/MISIONES/MisionesRed.dat", texto));
    ListaMisionesRed l;
    ASSERT_EQ(l.Load(), 0);
    ASSERT_EQ(l.GetNumMisiones(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const MisionRed& m = *l.GetMision(i);
        EXPECT_EQ(m.Mis, "PUERTO");
        EXPECT_EQ(m.Campana, "PUERTO");
        EXPECT_EQ(m.Dir, "PUERTO");
        // The two demo rows differ only in type: 0 is cooperative and 1 is versus, the same as
        // their index.
        EXPECT_EQ(m.Tipo, i);
    }
    MisionRedEscrita mala;
    // A quote inside a name makes the writer return false rather than produce a list.
    mala.mis = "CON\"COMILLA";
    EXPECT_FALSE(EscribeListaMisionesRed({mala}, texto));
}

TEST_F(ListaMisionesRedTest, MarcaLasMisionesQueElPerfilHaAbierto) {
    ListaMisionesRed l;
    // Rows without .DIR take it from .MIS, so R1 looks for the folder R1, while R2 looks for OTRO.
    ASSERT_EQ(CargaTextoRed(l, "( [ .MIS R1 .CAMPAIGN PUERTO ] [ .MIS R2 .CAMPAIGN PUERTO .DIR OTRO ]\n"
                               "  [ .MIS R3 .CAMPAIGN PUENTE ] [ .MIS R4 .CAMPAIGN FORTIN ] )"),
              0);
    l.MarcaCompletadas();
    for (const MisionRed& m : l.Misiones) EXPECT_FALSE(m.Completada) << "no profile: nothing is open";

    g_Perfiles->Load();
    int32_t id = g_Perfiles->AddPerfil("LUIS");
    Perfil* p = g_Perfiles->FindPorId(id);
    ASSERT_NE(p, nullptr);
    // The list finds the profile through the session's id, so adding one is not enough until this
    // is set.
    g_SesionJuego->idPerfil = id;
    // The campaign record (MIS, DIR) and its state at the first difficulty.
    struct {
        // A record's mis is compared with the row's campaign, not with the row's own .MIS; its dir
        // is compared with the row's folder.
        const char* mis;
        const char* dir;
        int32_t estado;
    } registros[] = {{"PUERTO", "R1", kMisionAlcanzada},
                     {"PUERTO", "R2", kMisionAlcanzada},
                     {"PUENTE", "R3", kMisionAbierta},
                     {"FORTIN", "R4", kMisionNoDisponible}};
    p->misiones.clear();
    for (auto r : registros) {
        auto reg = std::make_unique<RegistroMision>();
        reg->mis = r.mis;
        reg->dir = r.dir;
        reg->estado[0] = r.estado;
        // Each record is marked as reached at the second difficulty, so a row that looked there
        // would open wrongly; only the first one may decide.
        reg->estado[1] = kMisionAlcanzada;
        p->misiones.push_back(std::move(reg));
    }
    l.MarcaCompletadas();
    // R1 is the one row where all three agree: campaign PUERTO, folder R1 and a reached state at
    // the first difficulty.
    EXPECT_TRUE(l.GetMision(0)->Completada);
    EXPECT_FALSE(l.GetMision(1)->Completada) << "the record's folder must be the row's DIR";
    EXPECT_FALSE(l.GetMision(2)->Completada) << "only state 1 counts";
    EXPECT_FALSE(l.GetMision(3)->Completada);
}
