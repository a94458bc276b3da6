// The system libraries' log: what SDL and the ALSA library say reaches the log, never the console.
#include "Plataforma/RegistroSistema.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the lines that reach the log, so the tests can check that messages from SDL and ALSA
// arrive there while stderr is captured. SetUp empties the shared list, makes Recoge the log's
// output and then diverts the system messages; each test provokes a message and searches the list
// with Contiene.
std::vector<std::string> g_lineas;

void Recoge(const char* linea) { g_lineas.push_back(linea); }

bool Contiene(const std::string& que) {
    for (const std::string& l : g_lineas)
        if (l.find(que) != std::string::npos) return true;
    return false;
}

class RegistroSistema : public testing::Test {
protected:
    void SetUp() override {
        g_lineas.clear();
        PlataformaSetSalidaRegistro(Recoge);
        PlataformaDesviaMensajesSistema();
    }
    void TearDown() override { PlataformaSetSalidaRegistro(nullptr); }
};

} // namespace

TEST_F(RegistroSistema, LosMensajesDeSdlVanAlRegistro) {
    testing::internal::CaptureStderr();
    SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "no device number %d", 3);
    SDL_Log("plain %s", "line");
    const std::string consola = testing::internal::GetCapturedStderr();
    EXPECT_EQ(consola, "");
    EXPECT_TRUE(Contiene("SDL audio: no device number 3"));
    EXPECT_TRUE(Contiene("plain line"));
}

TEST_F(RegistroSistema, LosErroresDeAlsaVanAlRegistro) {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) GTEST_SKIP() << "no ALSA library";
    using AbrePcm = int (*)(void**, const char*, int, int);
    using CierraPcm = int (*)(void*);
    auto abre = reinterpret_cast<AbrePcm>(dlsym(alsa, "snd_pcm_open"));
    auto cierra = reinterpret_cast<CierraPcm>(dlsym(alsa, "snd_pcm_close"));
    ASSERT_NE(abre, nullptr);
    void* pcm = nullptr;
    testing::internal::CaptureStderr();
    // A device name that does not exist makes the library report an error. The capture is closed
    // before the checks, so a failed one cannot leave stderr diverted.
    const int r = abre(&pcm, "kstv_no_such_device", 0, 0);
    const std::string consola = testing::internal::GetCapturedStderr();
    if (r == 0 && cierra) cierra(pcm);
    EXPECT_NE(r, 0);
    EXPECT_EQ(consola.find("ALSA lib"), std::string::npos) << consola;
    EXPECT_TRUE(Contiene("kstv_no_such_device"));
    // rfind with position 0 matches only at the start, so each collected line must carry the
    // prefix itself.
    for (const std::string& l : g_lineas) EXPECT_EQ(l.rfind("ALSA lib ", 0), 0u) << l;
    dlclose(alsa);
}
