// Campaign progress: which missions a profile reaches and keeps open, results, times and ranks.
#include "Menus/EntornoMenus.h"

namespace {

// The profiles belong to g_Perfiles, so a Perfil& handed out by NuevoPerfil is good only until
// that object is deleted or replaced.
class ProgresoCampanaTest : public EntornoMenus {
protected:
    Perfil& NuevoPerfil(const std::vector<std::string>& campana) {
        // The campaign has to be in place before Load, because the records a new profile starts
        // with follow the mission list.
        Campana(TextoCampana(campana));
        g_Perfiles->Load();
        return *g_Perfiles->GetPerfil(0);
    }

    // The states of a mission as "E N H", "-" when the profile has no record.
    std::string Estados(const Perfil& p, const char* mis) {
        RegistroMision* r = p.FindMision(mis, mis);
        if (!r) return "-";
        return std::to_string(r->estado[0]) + " " + std::to_string(r->estado[1]) + " " + std::to_string(r->estado[2]);
    }
};

} // namespace

TEST_F(ProgresoCampanaTest, PerfilNuevoTieneDosMisionesAbiertas) {
    Perfil& p = NuevoPerfil({"A", "B", "C", "D", "E"});
    // A 2 marks a mission that is open but not yet reached, a 1 one that has been reached. The
    // first mission starts reached and the next two open; D and E are beyond them and get no
    // record at all.
    EXPECT_EQ(Estados(p, "A"), "1 1 1");
    EXPECT_EQ(Estados(p, "B"), "2 2 2");
    EXPECT_EQ(Estados(p, "C"), "2 2 2");
    EXPECT_EQ(Estados(p, "D"), "-");
    EXPECT_EQ(Estados(p, "E"), "-");
}

TEST_F(ProgresoCampanaTest, GanarAbreLaSiguienteYMantieneDosAbiertas) {
    Perfil& p = NuevoPerfil({"A", "B", "C", "D", "E"});
    g_Perfiles->SetDificultad(1);
    g_SesionJuego->idPerfil = p.id;
    g_SesionJuego->SetMision("B", "B");
    g_SesionJuego->RegistraResultado(3, 4, 5, 1, 2, 0, 0, 5, 4);
    // Read by columns, B to E still hold two missions at 2 after the win: B and D at difficulty 0,
    // D and E at difficulty 1, B and C at difficulty 2. C becomes 1 at difficulties 0 and 1, so
    // winning at one level also reaches the next mission at the level below, while B itself
    // changes only where it was won.
    EXPECT_EQ(Estados(p, "B"), "2 1 2");
    EXPECT_EQ(Estados(p, "C"), "1 1 2");
    EXPECT_EQ(Estados(p, "D"), "2 2 0");
    EXPECT_EQ(Estados(p, "E"), "0 2 0");
    RegistroMision* b = p.FindMision("B", "B");
    EXPECT_EQ(b->puntuacion[1], 3);
    EXPECT_EQ(b->escenarios[1], 4);
    EXPECT_EQ(b->puntuacion[0], 0) << "results go to the current difficulty only";

    // The win is in the file at once.
    delete g_Perfiles;
    g_Perfiles = new Perfiles;
    g_Perfiles->Load();
    // The first reference died with the deleted object, so the profile is fetched again from the
    // new one.
    Perfil& q = *g_Perfiles->GetPerfil(0);
    EXPECT_EQ(Estados(q, "C"), "1 1 2");
    EXPECT_EQ(q.FindMision("B", "B")->puntuacion[1], 3);
}

TEST_F(ProgresoCampanaTest, UnaMisionAbiertaQueSeEmpiezaComoPreviaSigueAbierta) {
    Perfil& p = NuevoPerfil({"A", "B", "C"});
    g_SesionJuego->idPerfil = p.id;
    g_SesionJuego->SetMision("B", "B");
    // The preview goes first: once a real launch had turned the 2 into a 1, the check could no
    // longer show that a preview leaves it alone.
    g_SesionJuego->LanzaMision(true);
    EXPECT_EQ(Estados(p, "B"), "2 2 2");
    g_SesionJuego->LanzaMision(false);
    EXPECT_EQ(Estados(p, "B"), "1 2 2");
}

TEST_F(ProgresoCampanaTest, UnBonusDependienteAbreTambienLaPrincipalSiguiente) {
    Perfil& p = NuevoPerfil({"A", "X>A*", "B", "C"});
    // The last two arguments name the mission that follows, here the bonus X that hangs from A. X
    // is marked at difficulty 0 only, and B, the next main mission, is reached by the same call,
    // so taking the bonus does not hold up the main line.
    p.RegistraResultado("A", "A", ResultadosMision(), "X", "X");
    EXPECT_EQ(Estados(p, "X"), "1 0 0");
    EXPECT_EQ(Estados(p, "B"), "1 2 2");
}

// The rank's points: the best scores at one difficulty of the main missions, a score outside
// 0..5 (a file's bytes) left out; bonus missions do not count.
TEST_F(ProgresoCampanaTest, PuntosDelRangoPorDificultad) {
    Perfil& p = NuevoPerfil({"A", "X>A*", "B", "C"});
    const ResultadosMision ceros;
    struct Caso {
        const char* mis;
        int32_t puntuacion[3];
    };
    const Caso casos[] = {{"A", {4, 3, 0}}, {"X", {5, 5, 5}}, {"B", {5, 0, -2}}, {"C", {9, 1, 0}}};
    for (const Caso& c : casos) {
        RegistroMision* r = p.FindMision(c.mis, c.mis);
        if (!r) r = p.AddMision(c.mis, c.mis, ceros, 0, 0, -1, -1, -1, kMisionAlcanzada);
        ASSERT_NE(r, nullptr) << c.mis;
        // Writing straight into the record is what gets the out-of-range 9 and -2 in.
        for (int d = 0; d < 3; d++) r->puntuacion[d] = c.puntuacion[d];
    }
    // Difficulty 0 gives 4 + 5 = 9, without the 5 of X (bonus) and the 9 of C (out of range).
    // Difficulty 1 gives 3 + 0 + 1 = 4. At difficulty 2 the -2 of B is skipped, not subtracted,
    // which leaves 0. An index outside the three columns also gives 0.
    EXPECT_EQ(p.GetPuntosRango(0), 9u);
    EXPECT_EQ(p.GetPuntosRango(1), 4u);
    EXPECT_EQ(p.GetPuntosRango(2), 0u);
    EXPECT_EQ(p.GetPuntosRango(3), 0u);
    EXPECT_EQ(p.GetPuntosRango(-1), 0u);
}

TEST_F(ProgresoCampanaTest, MejorTiempoYCuenta) {
    Perfil& p = NuevoPerfil({"A", "B"});
    RegistroMision* a = p.FindMision("A", "A");
    const ResultadosMision ceros;
    struct Paso {
        int h, m, s;
        int esperado[3];
    };
    const Paso pasos[] = {
        {-1, 5, 0, {-1, -1, -1}}, // an incomplete time changes nothing
        {1, 10, 0, {1, 10, 0}},   // a stored time with -1 is always replaced
        {1, 5, 0, {1, 5, 0}},     // earlier wins
        {1, 5, 0, {1, 5, 0}},     // equal keeps
        {1, 5, 30, {1, 5, 0}},    // later loses
        {0, 59, 59, {0, 59, 59}},
    };
    // The steps share one record and build on each other, so their order matters. In the last one
    // 0:59:59 beats 1:05:00 because the hours weigh more than the minutes and seconds.
    for (const Paso& t : pasos) {
        SCOPED_TRACE(std::to_string(t.h) + ":" + std::to_string(t.m) + ":" + std::to_string(t.s));
        p.ActualizaMision(a, ceros, 0, 7, t.h, t.m, t.s, 1);
        EXPECT_EQ(a->mejorTiempo[0][0], t.esperado[0]);
        EXPECT_EQ(a->mejorTiempo[0][1], t.esperado[1]);
        EXPECT_EQ(a->mejorTiempo[0][2], t.esperado[2]);
    }
    EXPECT_EQ(a->cuenta[0], 0) << "the counter starts at 0 and keeps the smaller value";
    // The -4 is stored although the time in the same call is incomplete: the counter does not
    // depend on the time.
    p.ActualizaMision(a, ceros, 0, -4, -1, -1, -1, 1);
    EXPECT_EQ(a->cuenta[0], -4);
}

TEST_F(ProgresoCampanaTest, ResultadosSoloMejoranYNoSeGuardanEnModoDesarrollo) {
    Perfil& p = NuevoPerfil({"A", "B"});
    ResultadosMision buenos;
    for (int k = 0; k < kNumResultados; k++) buenos.v[k] = 4;
    p.RegistraResultado("A", "A", buenos, nullptr, nullptr);
    ResultadosMision peores;
    for (int k = 0; k < kNumResultados; k++) peores.v[k] = 2;
    p.RegistraResultado("A", "A", peores, nullptr, nullptr);
    EXPECT_EQ(p.FindMision("A", "A")->bajas[0], 4);

    g_GestorAplicacion->modoDesarrollo = true;
    p.RegistraResultado("B", "B", buenos, nullptr, nullptr);
    EXPECT_EQ(p.FindMision("B", "B")->bajas[0], 0) << "developer mode marks the state only";
    EXPECT_EQ(p.FindMision("B", "B")->estado[0], 1);
}

TEST_F(ProgresoCampanaTest, MisionJugadaFueraDeLaListaNoDejaRegistro) {
    Perfil& p = NuevoPerfil({"A", "B", "C", "T*"});
    g_Perfiles->RegistraMisionJugada(p.id, "NADA", "NADA");
    EXPECT_EQ(p.FindMision("NADA", "NADA"), nullptr);
    g_Perfiles->SetDificultad(2);
    // T has no place among the main missions, but being in the list is enough for a record, marked
    // at the current difficulty 2 alone.
    g_Perfiles->RegistraMisionJugada(p.id, "T", "T"); // as a typed code would
    EXPECT_EQ(Estados(p, "T"), "0 0 1");
    // No check follows: for an unknown profile id the call only has to return.
    g_Perfiles->RegistraMisionJugada(99, "A", "A");
}

TEST_F(ProgresoCampanaTest, NormalizaYCuentaBonus) {
    Perfil& p = NuevoPerfil({"A"});
    struct Caso {
        int entrada[3];
        int salida[3];
    };
    const Caso casos[] = {
        {{0, 0, 1}, {1, 1, 1}}, {{0, 0, 2}, {2, 2, 2}}, {{0, 1, 2}, {1, 1, 2}},
        {{2, 0, 0}, {2, 0, 0}}, {{1, 2, 0}, {1, 2, 0}},
    };
    RegistroMision* a = p.FindMision("A", "A");
    for (const Caso& c : casos) {
        for (int d = 0; d < 3; d++) a->estado[d] = c.entrada[d];
        // A 0 takes the nearest nonzero state at a higher difficulty, so {0, 1, 2} becomes {1, 1,
        // 2}. A 0 with nothing but zeros after it stays, as in {2, 0, 0}, and states that are
        // already set are kept.
        p.NormalizaEstados(a);
        for (int d = 0; d < 3; d++) EXPECT_EQ(a->estado[d], c.salida[d]) << d;
    }
    a->bonus[1] = 1;
    p.misiones.push_back(std::make_unique<RegistroMision>());
    // The negative value tells a count from a sum: adding would give 1 - 3 = -2, while the
    // expected answer is 1.
    p.misiones.back()->bonus[1] = -3;
    EXPECT_EQ(p.CuentaBonus(1), 1);
    EXPECT_EQ(p.CuentaBonus(5), 0);
}
