/*
 * Lays out its pictures on a 1024 by 768 screen and multiplies each coordinate by the video's
 * scale factors, so they fit the actual display. The pictures must be named before either drawing
 * method can show them, and a reset drops them all.
 */
#include "Game/LoadingScreen.h"

#include "Lumo/Texture.h"

namespace gloamery {

void LoadingScreen::name(const Media& media)
{
    for (int i = 0; i < ChapterCount; ++i) loadingTextureChapter[i].Name(media.chapterPictures[i]);
    loadingBarTexture.Name(media.loadingBar);
    skipMinigameFull.Name(media.skipMeterFull);
    skipMinigameEmpty.Name(media.skipMeterEmpty);
}

void LoadingScreen::reset()
{
    for (auto& picture : loadingTextureChapter) picture.reset();
    loadingBarTexture.reset();
    skipMinigameFull.reset();
    skipMinigameEmpty.reset();
}

void LoadingScreen::DisplayLoadingScreen(lumo::Graphics& video, float loadingProgress, int chapter,
                                         float opacity) const
{
    // The start-up picture and the logos belong to `video`, so reset() leaves them alone.
    lumo::Texture* picture;
    if (chapter == 0) picture = video.loadingTexture.get();
    else if (chapter >= 1 && chapter <= ChapterCount) picture = loadingTextureChapter[chapter - 1].get();
    else if (chapter == 100) picture = video.logoPublisher.get();
    else if (chapter == 101) picture = video.logoStudio.get();
    else picture = loadingTextureChapter[0].get();

    const lumo::Color color(1, 1, 1, opacity);
    const float w = video.gameScaleWidth * 1024, h = video.gameScaleHeight * 768;
    video.DrawPicture(picture, -0.5f, -0.5f, w - 0.5f, h - 0.5f, 1.0f, 1.0f, color);
    // Logos get no bar, but an unlisted number such as 7 does, over chapter 1's picture.
    if (chapter <= 50) {
        float p = loadingProgress / 256.0f;
        if (p > 1.0f) p = 1.0f;
        if (p < 0.0f) p = 0.0f;
        const float sw = video.gameScaleWidth, sh = video.gameScaleHeight;
        // Width and picture share shrink together, so the bar is cut off, not squeezed: progress
        // 128 gives p = 0.5 and a right edge at 239 + 270 = 509.
        video.DrawPicture(loadingBarTexture.get(), 239 * sw - 0.5f, 696 * sh - 0.5f, (239 + 540 * p) * sw - 0.5f,
                          714 * sh - 0.5f, p, 1.0f, color);
    }
}

void LoadingScreen::DrawMinigameTimeLeft(lumo::Graphics& video, float t) const
{
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    const float sw = video.gameScaleWidth, sh = video.gameScaleHeight;
    const lumo::Color white(1, 1, 1, 1);
    // Cut like the loading bar: t = 0.5 ends the fill at 894.5.
    video.DrawPicture(skipMinigameFull.get(), 778 * sw - 0.5f, 59 * sh - 0.5f, (778 + 233 * t) * sw - 0.5f,
                      95 * sh - 0.5f, t, 1.0f, white);
    video.DrawPicture(skipMinigameEmpty.get(), 771 * sw - 0.5f, 52 * sh - 0.5f, 1018 * sw - 0.5f, 101 * sh - 0.5f,
                      1.0f, 1.0f, white);
}

} // namespace gloamery
