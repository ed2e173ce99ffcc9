// story_links.h: what the event store takes from the display and the story
// screen. Only story_pictures.cpp calls these.
#pragma once

// Display module: frees every loaded image record.
void FreeAllImageRecords();

// Story screen: forgets the four picture layers and the dialogue box image.
void ForgetStoryPictures();
