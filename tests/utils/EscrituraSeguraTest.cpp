// Files rewritten in one step: a write the system refuses names the system's reason and leaves
// the old file and no temporary one.
#include "utils/EscrituraSegura.h"

#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace {

// Files of this process may grow to "limite" bytes while it lives; a longer write fails with
// EFBIG, as a full disk fails with ENOSPC.
class LimiteTamano {
public:
    explicit LimiteTamano(rlim_t limite) {
        getrlimit(RLIMIT_FSIZE, &anterior_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = anterior_;
        l.rlim_cur = limite;
        ok_ = setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    ~LimiteTamano() {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, senal_);
    }
    bool Ok() const { return ok_; }

private:
    rlimit anterior_{};
    void (*senal_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace

TEST(EscrituraSegura, EscrituraRechazadaDiceElMotivoDelSistema) {
    DirTemporal dir;
    const std::string ruta = dir / "P.SAV";
    ASSERT_EQ(GrabaFicheroRuta(ruta.c_str(), "vieja", 5), 0);
    // Sizes the buffer takes whole (the failure comes when it is flushed) and sizes written at once.
    for (size_t tamano : {size_t(3000), size_t(200000)}) {
        SCOPED_TRACE(tamano);
        const std::string datos(tamano, 'n');
        std::string motivo;
        {
            LimiteTamano limite(1024);
            ASSERT_TRUE(limite.Ok());
            EXPECT_EQ(GrabaFicheroRuta(ruta.c_str(), datos.data(), datos.size(), &motivo), 1);
        }
        EXPECT_NE(motivo.find(std::strerror(EFBIG)), std::string::npos) << motivo;
        EXPECT_EQ(LeeFichero(ruta), "vieja");
        EXPECT_FALSE(std::filesystem::exists(ruta + ".TMP"));
    }
}

TEST(EscrituraSegura, UnTemporalAbandonadoNoQuedaTrasGrabar) {
    DirTemporal dir;
    const std::string ruta = dir / "P.SAV";
    ASSERT_TRUE(EscribeFichero(ruta + ".TMP", std::string(5000, 'x')));
    BorraTemporalAbandonado(ruta.c_str());
    EXPECT_FALSE(std::filesystem::exists(ruta + ".TMP"));
    ASSERT_TRUE(EscribeFichero(ruta + ".TMP", std::string(5000, 'x')));
    ASSERT_EQ(GrabaFicheroRuta(ruta.c_str(), "nueva", 5), 0);
    EXPECT_EQ(LeeFichero(ruta), "nueva");
    EXPECT_FALSE(std::filesystem::exists(ruta + ".TMP"));
}
