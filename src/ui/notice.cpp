// notice.cpp: the notice shown now and its time.
#include "ui/notice.h"

std::string NoticeText;
int NoticeLeft = 0;

void ShowNotice(const std::string& shown) {
    NoticeText = shown;
    NoticeLeft = NoticeMs;
}

void ClearNotice() {
    NoticeText.clear();
    NoticeLeft = 0;
}

void CountDownNotice(int ms) {
    if (NoticeLeft > 0) NoticeLeft -= ms;
}

bool NoticeShowing() {
    return NoticeLeft > 0 && !NoticeText.empty();
}
